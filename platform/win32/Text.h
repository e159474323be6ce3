// Text between the layer and the system: UTF-16 strings, line breaks, and fonts.
#pragma once

#include "platform/win32/Window.h"

#include <cstddef>
#include <string>

namespace ui {

// The layer's UTF-16 text is the system's wide text.
std::wstring Wide(const String& s);
String FromWide(const wchar_t* p, std::size_t n);
String WindowText(HWND h);

// The system's line break: the program's carriage returns and line feeds become CR LF.
std::wstring WithCrLf(const String& s);
// The layer's line break in a memo's text is a line feed.
String WithLf(const String& s);

// The font a control shows: its own, or else the nearest parent's, or else the system's.
HFONT EffectiveFont(const Control::Native* n);

} // namespace ui
