// The forms' fonts in the Qt backend.
#pragma once

#include "platform/Controls.h"

#include <QFont>

namespace ui {

// The Qt font of a form layer font. The forms are laid out for Windows fonts; each is asked for under the name
// of the installed font with its metrics, so that Qt never looks for a family that is not there, nor for its
// fallbacks.
QFont ToQFont(const Font& font);

} // namespace ui
