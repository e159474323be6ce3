// The window of a form: its frame, its modal loop and what it keeps of its controls.
#pragma once

#include "platform/win32/Window.h"

#include <utility>
#include <vector>

namespace ui {

// The plain window under the forms (Application::ShowBackdrop).
struct Application::Backdrop {
    HWND hwnd = nullptr;
    HBRUSH brush = nullptr; // owned, of its colour
    ~Backdrop();
};

class FormWindow final : public ContainerWindow {
public:
    explicit FormWindow(Form& owner);

    UINT dpi = 96; // of the screen the form is on
    // The resolution the form is laid out at: the screen's, or less where the form would not fit the screen's work
    // area at the screen's, but never less than 96 dots per inch. Every place, size and font follows it.
    UINT layoutDpi = 96;
    int clientWidth = 0; // in the layer's pixels, as every size the layer gives
    int clientHeight = 0;
    bool dialogBorder = false;
    bool isMain = false;
    bool closingByCode = false; // Form::Close, which closes the form whatever its close box does
    bool modal = false;         // its modal loop runs
    bool modalDone = false;     // the modal loop is to end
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
    // The form takes the largest layout up to its screen's resolution that fits the screen's work area, and a place
    // inside the area (centred on it, if asked): wholly inside where it fits at all, else from the area's top left.
    void FitToWorkArea(bool centre);

    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    Rect Bounds() const override;
    void SetFocus() override;
    LRESULT Message(UINT m, WPARAM w, LPARAM l) override;

private:
    // Every control takes its place, size and font at the layout's resolution.
    void Relayout();

    Form& owner_;
};

} // namespace ui
