// The keyboard focus inside a form, and the keys the forms handle themselves.
#pragma once

#include "platform/win32/Window.h"

namespace ui {

bool ContainsFocus(HWND h);
// The control that has the keyboard focus, or the form itself.
Control::Native* FocusedNative();
// Visible and enabled, with every parent up to the form.
bool IsFocusable(const Control::Native* c);
// Moves the focus to the next (or previous) control of the form's focus chain that takes it; false when none does.
bool MoveFocus(FormWindow& form, const Control::Native* current, bool backward);
// Gives the focus back to the control that last had it, or to the first one that takes it.
void RestoreFocus(FormWindow& form);

// Tab moves the focus, Enter presses the focused or the default button, Escape closes nothing. True when the
// message was such a key and has been handled.
bool HandleFormKey(const MSG& msg);

} // namespace ui
