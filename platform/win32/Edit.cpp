// Single-line edits: focusing one selects its text.
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

namespace ui {

namespace {

// Keeps no reference to its Edit, having no handler to call: the text and the read-only state live
// in the system's control.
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
};

} // namespace

Edit::Edit(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<EditWindow>(parent, bounds))
{
}

String Edit::Text() const { return WindowText(native().hwnd); }
void Edit::SetText(const String& text) { SetWindowTextW(native().hwnd, Wide(text).c_str()); }
void Edit::SetReadOnly(bool readOnly) { SendMessageW(native().hwnd, EM_SETREADONLY, readOnly, 0); }

} // namespace ui
