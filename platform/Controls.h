// The form layer: forms and the few controls the program uses. No window-system type appears here;
// each backend supplies the implementation behind these classes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

using String = std::u16string;
using StringList = std::vector<String>;

struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// 0xRRGGBB.
using Color = std::uint32_t;
namespace colors {
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Navy = 0x000080;
inline constexpr Color Blue = 0x0000FF;
inline constexpr Color SkyBlue = 0xA6CAF0;
} // namespace colors
// What the backends draw themselves: a check box's and a combo box's border (4.5:1 against white; 3:1 when
// disabled), a disabled combo box's text (grey, not its own colour, yet 6:1 against its face) and the keyboard
// focus (a ring of two pixels, 5:1 against white and the buttons' face, unlike any button's frame).
inline constexpr Color BoxBorderColour = 0x767676;
inline constexpr Color DisabledBorderColour = 0x949494;
inline constexpr Color DisabledTextColour = 0x595959;
inline constexpr Color FocusColour = 0xC0392B;
// The system colour for 3-D highlights (white in the usual scheme).
Color SystemHighlight3D();

struct Font {
    String Family;
    int PixelHeight = 13;
    bool Bold = false;
    bool Italic = false;
};

enum class ModalResult { None, Ok, Cancel };
enum class MouseButton { Left, Right, Middle };
enum class HAlign { Left, Center, Right };
enum class Bevel { None, Raised, Lowered };
enum class Dock { None, Top, Bottom };

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    const std::string& Name() const { return name_; }
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    Rect Bounds() const;
    void SetFont(const Font& font);
    void SetTextColor(Color color);
    void SetBackground(Color color);
    void SetTabStop(bool tabStop);
    void SetFocus();
    bool Focused() const;
    // What a screen reader says for the control: its name (the text of a box that has none on screen, taken
    // from the label beside it) and a description read after it. Nothing on screen changes.
    void SetAccessibleName(const String& name);
    void SetAccessibleDescription(const String& description);

    struct Native; // defined by the backend
    Native& native() const { return *native_; }

protected:
    Control(std::string name, std::unique_ptr<Native> native);

private:
    std::string name_;
    std::unique_ptr<Native> native_;
};

class Form : public Control {
public:
    explicit Form(std::string name);
    ~Form() override;

    String Caption() const;
    void SetCaption(const String& caption);
    // Fixed-size window with the given client area, centred on the screen when shown.
    void SetClientSize(int width, int height);
    // A dialog border has no minimise or maximise box.
    void SetDialogBorder(bool dialog);
    // The keyboard focus order among the given controls.
    void SetTabOrder(const std::vector<Control*>& order);

    // Runs each time the form is shown, before it becomes visible.
    std::function<void()> OnShow;

    void Show();
    // Shows the form and blocks its caller (and every other form) until it closes.
    ModalResult ShowModal();
    // A modal form closes with this result as soon as it is set to anything but None.
    void SetModalResult(ModalResult result);
    // Closes the form as the close box does: a modal form ends with Cancel unless a result was set.
    void Close();

    // Closing this form (by code or by its close box) ends Application::Run.
    void MakeMainForm();
};

class Panel : public Control {
public:
    Panel(Control& parent, std::string name, Rect bounds);
    // Docks the panel to the parent's top or bottom edge with the given height.
    void DockTo(Dock dock, int height);
    void SetBevels(Bevel inner, Bevel outer);
};

class Label : public Control {
public:
    Label(Control& parent, std::string name, Rect bounds, const String& caption = {});
    String Caption() const;
    void SetCaption(const String& caption);
    void SetAlignment(HAlign align, bool verticalCentre);
    void SetWordWrap(bool wrap);
    // Makes the label fill its parent.
    void FillParent();
    // The control the label stands beside and names (none for null): a screen reader reads the label for it
    // where the platform relates the two. The control's accessible name says the same for the others.
    void SetFocusControl(Control* control);
};

class Image : public Control {
public:
    Image(Control& parent, std::string name, Rect bounds);
    // A picture file, shown scaled down proportionally to the frame: a PNG for the Qt backend, a BMP of 32 bits a
    // pixel with alpha for the Win32 backend, which draws it with GDI alone.
    void SetPicture(const unsigned char* data, std::size_t size);
    bool HasPicture() const;
};

class Button : public Control {
public:
    Button(Control& parent, std::string name, Rect bounds, const String& caption);
    String Caption() const;
    void SetCaption(const String& caption);
    // The default button is pressed by Enter.
    void SetDefault(bool isDefault);
    // Pressing the button sets this result on its form.
    void SetModalResult(ModalResult result);
    std::function<void()> OnClick;

private:
    friend struct ButtonHooks;
    ModalResult result_ = ModalResult::None;
};

class CheckBox : public Control {
public:
    CheckBox(Control& parent, std::string name, Rect bounds);
    bool Checked() const;
    // Setting the state from code runs no handler.
    void SetChecked(bool checked);
    // Runs on every release of a mouse button on the box, after a left click has toggled it;
    // also for the right button and for a press released outside the box. The keyboard runs none.
    std::function<void(MouseButton)> OnMouseUp;
    // Runs after a person toggled the box other than by the mouse (the space bar, or a screen reader's
    // action), with the new state already set. Never for a mouse button, never for a state set from code.
    std::function<void()> OnKeyToggle;
};

// A drop-down list: a person can only pick one of its items.
class ComboBox : public Control {
public:
    ComboBox(Control& parent, std::string name, Rect bounds);
    StringList Items() const;
    int ItemCount() const;
    void AddItem(const String& item);
    void SetItems(const StringList& items);
    // Removes every item, and with them the selection.
    void ClearItems();
    // -1 when nothing is selected. Setting it from code runs no handler.
    int ItemIndex() const;
    void SetItemIndex(int index);
    String Text() const;
    // Runs only when a person picks an item.
    std::function<void()> OnChange;
};

class Memo : public Control {
public:
    Memo(Control& parent, std::string name, Rect bounds);
    // Lines as the text holds them (no line for an empty text).
    StringList Lines() const;
    void SetLines(const StringList& lines);
    void AddLine(const String& line);
    // The whole text, lines separated by a line feed.
    String Text() const;
    void SetText(const String& text);
    void Clear();
    void SetReadOnly(bool readOnly);
    void SetCentredLines(bool centred);
    void SetScrollBars(bool vertical);
    // Sees what a key would type before the memo gets it; may change it. A result that is empty or a
    // lone escape character types nothing.
    std::function<void(String&)> OnKeyPress;
    // Sees text pasted, dropped or committed by an input method before it is inserted; may change it.
    std::function<void(String&)> OnPaste;
    // The most characters (UTF-16 units, a line break counting as one) that typing, pasting or an input method
    // may bring the text to; what would go beyond is cut off before it is inserted, so that a paste of any size
    // takes no longer than one of this length. 0, the default, sets no limit. Text set from code is not limited.
    void SetMaxLength(std::size_t length);
    std::size_t MaxLength() const;
    // Runs after typed, pasted or committed text was cut off at the maximum length.
    std::function<void()> OnLimit;

private:
    std::size_t maxLength_ = 0;
};

class Edit : public Control {
public:
    Edit(Control& parent, std::string name, Rect bounds);
    String Text() const;
    void SetText(const String& text);
    void SetReadOnly(bool readOnly);
    // Shows a dot for each character, as a password field does: the text cannot be read off the screen, copied
    // or dragged out, and a screen reader is told that it is protected and is never given it.
    void SetMasked(bool masked);
};

// Whether a person can close the program's forms by their close boxes (or Alt+F4, or the window menu); when not,
// those do nothing. Form::Close() and a modal result set from code close a form all the same.
void SetCloseBoxesEnabled(bool enabled);
bool CloseBoxesEnabled();

// The application object. It owns the forms it creates; the first one is the main form.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();

    template <class T> T& CreateForm(T*& global)
    {
        auto form = std::make_unique<T>();
        global = form.get();
        T& ref = *form;
        forms_.push_back(std::move(form));
        if (forms_.size() == 1)
            ref.MakeMainForm();
        return ref;
    }

    // Shows the main form and has it painted before it returns. What a person does meanwhile waits for the
    // message loop, so the caller may go on creating forms that the main form's handlers need.
    void ShowMainForm();
    // Shows the main form and runs the message loop until the main form is closed.
    int Run();
    // A plain window of this colour over the whole screen, under the program's forms and above everything else:
    // nothing of the desktop shows or can be clicked beside the forms. It stays as long as the application object.
    void ShowBackdrop(Color color);

    struct Backdrop; // defined by the backend

    // Runs the step later, after the steps given before it, while the message loop has no input or painting to
    // handle: between steps, and between the windows a step creates where the backend can stop there, so that a
    // person's input waits for no more than a frame. Whatever is left runs when the application object goes.
    void WhenIdle(std::function<void()> step);
    // Runs at once every step that WhenIdle has left, for a handler that needs what they make.
    static void FinishIdleSteps();

private:
    std::vector<std::unique_ptr<Form>> forms_;
    bool ownsToolkit_ = false;
    std::unique_ptr<Backdrop> backdrop_;
};

} // namespace ui
