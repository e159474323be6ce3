// Message boxes and the error box.
#pragma once

#include "platform/Controls.h"

namespace ui {

enum class Buttons { Ok, OkCancel };

// A modal message box without icon, owned by the given form. Returns Ok or Cancel
// (closing it by its close box counts as Cancel, or Ok when it has only that button).
ModalResult MessageBox(Form& owner, const String& text, const String& caption, Buttons buttons);

// The application's standard error box, captioned with the application's title.
void ShowErrorBox(const String& text);

// The title that captions the program's own message and error boxes.
void SetApplicationTitle(const String& title);
const String& ApplicationTitle();

} // namespace ui
