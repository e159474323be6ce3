// Single-line edits: focusing one selects its text. A masked one draws a dot for each character.
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

namespace ui {

namespace {

class EditWindow final : public Control::Native {
public:
    EditWindow(Control& parent, Rect bounds) : Native(&parent.native())
    {
        CreateChild(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | WS_VISIBLE, WS_EX_CLIENTEDGE, bounds);
        Subclass(); // for the screen reader's question (WM_GETOBJECT)
    }

    bool SystemControl() const override { return true; }
    HBRUSH Colours(HDC dc) override { return FieldColours(*this, dc); }

    // MoveFocus and RestoreFocus come through here. The range 0 to -1 stands for the whole text,
    // so typing after Tab replaces what an editable box held.
    void TakeFocus() override
    {
        Native::TakeFocus();
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
    }

    bool Protected() const override { return (GetWindowLongW(hwnd, GWL_STYLE) & ES_PASSWORD) != 0; }

    LRESULT Message(UINT m, WPARAM w, LPARAM l) override
    {
        // The system's password edits refuse these themselves; not every system does.
        if ((m == WM_COPY || m == WM_CUT) && Protected())
            return 0;
        return Native::Message(m, w, l);
    }
};

} // namespace

Edit::Edit(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<EditWindow>(parent, bounds))
{
}

String Edit::Text() const { return WindowText(native().hwnd); }
void Edit::SetText(const String& text) { SetWindowTextW(native().hwnd, Wide(text).c_str()); }
void Edit::SetReadOnly(bool readOnly) { SendMessageW(native().hwnd, EM_SETREADONLY, readOnly, 0); }

void Edit::SetMasked(bool masked)
{
    // The dot the common controls draw in a password edit; no character shows the text as it is. The message sets
    // or clears the password style with it.
    constexpr wchar_t Dot = 0x25CF;
    SendMessageW(native().hwnd, EM_SETPASSWORDCHAR, masked ? Dot : 0, 0);
    InvalidateRect(native().hwnd, nullptr, TRUE);
}

} // namespace ui
