// Check boxes: the mouse-up handler runs on every release of a mouse button pressed on the box.
#include "platform/win32/Paint.h"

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
        case WM_PAINT: {
            const LRESULT r = Default(m, w, l);
            PaintFocus();
            return r;
        }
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

    // A box without text gets no focus rectangle from the system, which draws it around the text: the box draws
    // one around itself, unless the window hides focus cues until the keyboard is used.
    void PaintFocus()
    {
        if (GetFocus() != hwnd || (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS))
            return;
        RECT r;
        GetClientRect(hwnd, &r);
        HDC dc = GetDC(hwnd);
        DrawFocusRect(dc, &r);
        ReleaseDC(hwnd, dc);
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
