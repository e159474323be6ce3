// Check boxes: the mouse-up handler runs on every release of a mouse button pressed on the box.
#include "platform/win32/Paint.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

class CheckBoxWindow final : public Control::Native {
public:
    CheckBoxWindow(CheckBox& owner, Control& parent, Rect bounds) : Native(&parent.native()), owner_(owner)
    {
        CreateChild(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX | WS_VISIBLE, 0, bounds);
        Subclass();
    }

    bool SystemControl() const override { return true; }
    bool IsCheckBox() const override { return true; }
    HBRUSH Colours(HDC dc) override { return OnParentColours(*this, dc); }

    // Every release of a mouse button pressed on the box reaches it (the box holds the capture), and runs the
    // handler after the system's own handling, which toggles the box on a left click.
    LRESULT Message(UINT m, WPARAM w, LPARAM l) override
    {
        switch (m) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            pressed_ |= LeftBit;
            return Default(m, w, l);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            pressed_ |= (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) ? RightBit : MiddleBit;
            SetCapture(hwnd);
            return 0;
        case WM_LBUTTONUP:
            return Release(m, w, l, LeftBit, MouseButton::Left, true);
        case WM_RBUTTONUP:
            return Release(m, w, l, RightBit, MouseButton::Right, false);
        case WM_MBUTTONUP:
            return Release(m, w, l, MiddleBit, MouseButton::Middle, false);
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(l) != hwnd)
                pressed_ = 0; // the press was taken away: no release follows
            break;
        case WM_KEYUP:
            return KeyUp(m, w, l);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE: {
            const LRESULT r = Default(m, w, l);
            InvalidateRect(hwnd, nullptr, TRUE); // the focus rectangle comes or goes with the next painting
            return r;
        }
        default:
            break;
        }
        return Default(m, w, l);
    }

private:
    static constexpr unsigned LeftBit = 1, RightBit = 2, MiddleBit = 4;

    // The space bar toggles the box when it is released; the handler runs after the system has done so.
    LRESULT KeyUp(UINT m, WPARAM w, LPARAM l)
    {
        const LRESULT before = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
        const LRESULT r = Default(m, w, l);
        if (SendMessageW(hwnd, BM_GETCHECK, 0, 0) != before && owner_.OnKeyToggle)
            owner_.OnKeyToggle();
        return r;
    }

    // The system's box has the size of the screen's resolution, which a form laid out smaller to fit its screen
    // does not give the control: the box is drawn at the control's size instead, 13 of its 17 pixels, with a
    // border that stands out from what is around it and a ring around it while it has the focus, from the first
    // moment, not only once a key was pressed.
    LRESULT CustomDraw(const NMCUSTOMDRAW& draw) override
    {
        if (draw.dwDrawStage != CDDS_PREPAINT)
            return CDRF_DODEFAULT;
        HDC dc = draw.hdc;
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, EffectiveBrush(this));
        const double unit = std::min(client.right, client.bottom) / 17.0; // a pixel of the layout
        const auto px = [unit](double layout) { return static_cast<int>(std::lround(layout * unit)); };
        const int side = px(13);
        const RECT box{(client.right - side) / 2, (client.bottom - side) / 2, (client.right - side) / 2 + side,
                       (client.bottom - side) / 2 + side};
        if (GetFocus() == hwnd) {
            RECT ring = box;
            InflateRect(&ring, px(2), px(2));
            Fill(dc, ring, FocusColour);
        }
        const LRESULT state = SendMessageW(hwnd, BM_GETSTATE, 0, 0);
        const int line = std::max(1, px(1));
        Fill(dc, box, IsWindowEnabled(hwnd) ? BoxBorderColour : DisabledBorderColour);
        RECT face = box;
        InflateRect(&face, -line, -line);
        Fill(dc, face, (state & BST_PUSHED) ? 0xE0E0E0 : colors::White);
        if (state & BST_CHECKED) {
            const LOGBRUSH brush{BS_SOLID, ToColorRef(colors::Navy), 0};
            HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                                    static_cast<DWORD>(std::max(1, px(2))), &brush, 0, nullptr);
            HGDIOBJ old = SelectObject(dc, pen);
            const POINT tick[] = {{box.left + px(3), box.top + px(6.5)},
                                  {box.left + px(5.5), box.top + px(9)},
                                  {box.left + px(10), box.top + px(4)}};
            Polyline(dc, tick, 3);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        return CDRF_SKIPDEFAULT;
    }

    static void Fill(HDC dc, const RECT& r, Color colour)
    {
        HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }

    LRESULT Release(UINT m, WPARAM w, LPARAM l, unsigned bit, MouseButton button, bool systemHandles)
    {
        const bool pressed = (pressed_ & bit) != 0;
        pressed_ &= ~bit;
        LRESULT r = 0;
        if (systemHandles)
            r = Default(m, w, l);
        else if (pressed_ == 0 && GetCapture() == hwnd)
            ReleaseCapture();
        if (pressed && owner_.OnMouseUp)
            owner_.OnMouseUp(button);
        return r;
    }

    CheckBox& owner_;
    unsigned pressed_ = 0; // the mouse buttons pressed on the box and not released yet
};

} // namespace

CheckBox::CheckBox(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<CheckBoxWindow>(*this, parent, bounds))
{
}

bool CheckBox::Checked() const { return SendMessageW(native().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked)
{
    SendMessageW(native().hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace ui
