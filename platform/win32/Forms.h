// The window of a form: its frame, its modal loop and what it keeps of its controls.
#pragma once

#include "platform/win32/Window.h"

#include <utility>
#include <vector>

namespace ui {

class FormWindow final : public ContainerWindow {
public:
    explicit FormWindow(Form& owner);

    UINT dpi = 96;       // of the screen the form is on
    int clientWidth = 0; // in the layer's pixels, as every size the layer gives
    int clientHeight = 0;
    bool dialogBorder = false;
    bool isMain = false;
    bool modal = false;     // its modal loop runs
    bool modalDone = false; // the modal loop is to end
    ModalResult result = ModalResult::None;
    std::vector<Control::Native*> controls;                              // every control of the form, in creation order
    std::vector<std::pair<Control::Native*, Control::Native*>> tabPairs; // "second comes right after first"
    Control::Native* lastFocus = nullptr;
    Control::Native* defaultButton = nullptr;

    // The form leaves the screen; a modal one ends its loop, which hides it.
    void Close();
    // A fixed border around the client area of the form's size.
    void ApplyFrame();
    // A control of the form is going away.
    void Forget(const Control::Native& control);
    // The form has moved to a screen of another resolution: every control takes its place, size and font there.
    void Rescale(UINT newDpi);

    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    Rect Bounds() const override;
    void SetFocus() override;
    LRESULT Message(UINT m, WPARAM w, LPARAM l) override;

private:
    Form& owner_;
};

} // namespace ui
