// Message boxes and the error box.
#pragma once

#include "platform/Controls.h"

namespace ui {

enum class Buttons { Ok, OkCancel };

// A modal message box without icon, owned by the given form. Returns Ok or Cancel
// (closing it by its close box counts as Cancel, or Ok when it has only that button).
ModalResult MessageBox(Form& owner, const String& text, const String& caption, Buttons buttons);

// Closes every message box the program shows, as its close box does (Cancel, or OK for a box with only that
// button): each one's modal loop ends once the loops opened inside it have ended.
void CloseMessageBoxes();

// Says a text about the program's command line where its user reads it: on the console the program was started
// from (standard output, or standard error for an error), or, where a program has no console, in a message box
// captioned with the application's title. Needs no application object.
void ShowCommandLineText(const String& text, bool error);

// The application's standard error box, captioned with the application's title.
void ShowErrorBox(const String& text);

// The title that captions the program's own message and error boxes.
void SetApplicationTitle(const String& title);
const String& ApplicationTitle();

} // namespace ui
