// Push buttons: the default button, and what pressing one does to its form.
#include "platform/win32/Forms.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

#include <algorithm>

namespace ui {

// What pressing a button does: its result goes to its form, its handler runs, then a modal form with a
// result closes.
struct ButtonHooks {
    // The result is stored before the handler runs, so the handler has the last word: if the
    // form's result is None afterwards, the form stays open. The button and its form are both used
    // again after the handler, so it must leave them alive.
    static void Clicked(Button& b)
    {
        FormWindow& form = *b.native().form;
        if (b.result_ != ModalResult::None)
            form.result = b.result_;
        if (b.OnClick)
            b.OnClick();
        // A form the handler has already hidden is not closed again.
        if (b.result_ != ModalResult::None && form.result != ModalResult::None && IsWindowVisible(form.hwnd))
            form.Close();
    }
};

namespace {

class ButtonWindow final : public Control::Native {
public:
    ButtonWindow(Button& owner, Control& parent, Rect bounds, const String& caption)
        : Native(&parent.native()), owner_(owner)
    {
        CreateChild(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | WS_VISIBLE, 0, bounds, Wide(caption));
    }

    bool SystemControl() const override { return true; }
    bool IsButton() const override { return true; }

    bool Notified(WORD code) override
    {
        if (code != BN_CLICKED)
            return false;
        ButtonHooks::Clicked(owner_);
        return true;
    }

    // The focus shows as a ring of two pixels inside the button's edge, in a colour no button's frame has: the
    // system marks the default button with a frame and the focused one with a dotted rectangle that the form hides
    // until a key is pressed, the two hard to tell apart.
    LRESULT CustomDraw(const NMCUSTOMDRAW& draw) override
    {
        if (draw.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYPOSTPAINT;
        if (draw.dwDrawStage == CDDS_POSTPAINT && GetFocus() == hwnd) {
            RECT ring;
            GetClientRect(hwnd, &ring);
            const int inset = std::max(3, Scaled(*this, 3));
            InflateRect(&ring, -inset, -inset);
            DrawFocusRing(*this, draw.hdc, ring);
        }
        return CDRF_DODEFAULT;
    }

private:
    Button& owner_;
};

} // namespace

Button::Button(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), std::make_unique<ButtonWindow>(*this, parent, bounds, caption))
{
}

String Button::Caption() const { return WindowText(native().hwnd); }
// The same caption again would have the button drawn again for nothing.
void Button::SetCaption(const String& caption)
{
    if (Caption() != caption)
        SetWindowTextW(native().hwnd, Wide(caption).c_str());
}

// A form has at most one default button, the one HandleFormKey presses on Enter when no button has
// the focus. With A as default, making B the default first gives A its plain look back. Turning
// off a button that is not the default leaves the form's choice alone.
void Button::SetDefault(bool isDefault)
{
    Native& n = native();
    FormWindow& form = *n.form;
    if (isDefault) {
        if (form.defaultButton && form.defaultButton != &n)
            SendMessageW(form.defaultButton->hwnd, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        form.defaultButton = &n;
    } else if (form.defaultButton == &n) {
        form.defaultButton = nullptr;
    }
    SendMessageW(n.hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void Button::SetModalResult(ModalResult result) { result_ = result; }

} // namespace ui
