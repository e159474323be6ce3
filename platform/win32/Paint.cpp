// Colours and brushes of the controls.
#include "platform/win32/Paint.h"

#include <algorithm>

namespace ui {

// Works out which colours and brushes a control is painted with, and hands them to painting code
// and to system controls that ask their container. A control without a background takes the
// nearest ancestor's, and colour and brush are found by the same walk, so both come from one
// control. Setting a colour stores it and invalidates the window; the later painting reads the
// stored values.
COLORREF ToColorRef(Color c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

COLORREF EffectiveBackground(const Control::Native* n)
{
    for (; n; n = n->parent)
        if (n->hasBackground)
            return n->background;
    return GetSysColor(COLOR_BTNFACE);
}

// The brush stays owned by the control it was found on, or by the system, so callers must not
// delete it.
HBRUSH EffectiveBrush(const Control::Native* n)
{
    for (; n; n = n->parent)
        if (n->hasBackground)
            return n->brush;
    return GetSysColorBrush(COLOR_BTNFACE);
}

void FillBackground(const Control::Native& n, HDC dc)
{
    RECT client;
    GetClientRect(n.hwnd, &client);
    FillRect(dc, &client, EffectiveBrush(&n));
}

HBRUSH OnParentColours(const Control::Native& n, HDC dc)
{
    SetBkColor(dc, EffectiveBackground(&n));
    if (n.hasTextColor)
        ::SetTextColor(dc, n.textColor);
    return EffectiveBrush(&n);
}

HBRUSH FieldColours(const Control::Native& n, HDC dc)
{
    // Null makes the container's message handling fall through to the default, which gives a
    // disabled field the system's own colours.
    if (!IsWindowEnabled(n.hwnd))
        return nullptr;
    SetBkColor(dc, n.hasBackground ? n.background : GetSysColor(COLOR_WINDOW));
    ::SetTextColor(dc, n.hasTextColor ? n.textColor : GetSysColor(COLOR_WINDOWTEXT));
    return n.hasBackground ? n.brush : GetSysColorBrush(COLOR_WINDOW);
}

void DrawFocusRing(const Control::Native& n, HDC dc, RECT ring)
{
    const int width = std::max(2, Scaled(n, 2));
    HBRUSH brush = CreateSolidBrush(ToColorRef(FocusColour));
    // FrameRect draws a border one pixel thick, so each pass moves one pixel inward. At a layout
    // resolution of 144, Scaled turns 2 into 3 and three passes run.
    for (int i = 0; i < width; ++i) {
        FrameRect(dc, &ring, brush);
        InflateRect(&ring, -1, -1);
    }
    DeleteObject(brush);
}

LRESULT PaintedWindow::Message(UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painting covers the whole control
    case WM_NCPAINT:
        return 0; // no frame, scroll bars or caption: nothing outside the client area
    default:
        return Default(m, w, l);
    }
}

Color SystemHighlight3D()
{
    const COLORREF c = GetSysColor(COLOR_3DHILIGHT);
    return (Color(GetRValue(c)) << 16) | (Color(GetGValue(c)) << 8) | Color(GetBValue(c));
}

namespace {

void Repaint(const Control::Native& n)
{
    // Children are included because those without a background show this one's.
    RedrawWindow(n.hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

} // namespace

void Control::SetTextColor(Color color)
{
    Native& n = *native_;
    n.hasTextColor = true;
    n.textColor = ToColorRef(color);
    Repaint(n);
}

void Control::SetBackground(Color color)
{
    Native& n = *native_;
    n.hasBackground = true;
    n.background = ToColorRef(color);
    if (n.brush)
        DeleteObject(n.brush);
    n.brush = CreateSolidBrush(n.background);
    Repaint(n);
}

} // namespace ui
