// Colours and brushes: a control without a background of its own shows its parent's.
#pragma once

#include "platform/win32/Window.h"

namespace ui {

COLORREF ToColorRef(Color c);

COLORREF EffectiveBackground(const Control::Native* n);
HBRUSH EffectiveBrush(const Control::Native* n);

// Fills the control's client area with its background.
void FillBackground(const Control::Native& n, HDC dc);

// The colours a system control asks its container for: one that stands on its parent's background (a check
// box), or a field with a background of its own (an edit, a memo, a combo box).
HBRUSH OnParentColours(const Control::Native& n, HDC dc);
HBRUSH FieldColours(const Control::Native& n, HDC dc);

// The focus ring, two layout pixels thick (never less than two of the screen's), drawn inward from the rectangle's
// edge in the focus colour.
void DrawFocusRing(const Control::Native& n, HDC dc, RECT ring);

// A control the layer paints itself, the whole of it (a label, a picture).
class PaintedWindow : public Control::Native {
public:
    LRESULT Message(UINT m, WPARAM w, LPARAM l) override;

protected:
    using Native::Native;
    virtual void Paint(HDC dc) = 0;
};

} // namespace ui
