// The window behind each control of the Win32 backend: every control owns one window, and the window's
// procedure hands the window's messages to the object that owns it.
#pragma once

#include "platform/Controls.h"

#include <windows.h>

#include <commctrl.h>
// The form layer has a MessageBox of its own; the system's is called as MessageBoxW.
#undef MessageBox

namespace ui {

class FormWindow;

// The backend's own window classes.
inline constexpr wchar_t FormClass[] = L"AnketaForm";
inline constexpr wchar_t PanelClass[] = L"AnketaPanel";
inline constexpr wchar_t LabelClass[] = L"AnketaLabel";
inline constexpr wchar_t ImageClass[] = L"AnketaImage";

// Posted by a control to its container when it wants to hear back once the notifications that one gesture of a
// person produces are all in; the message's lParam is the control's window.
inline constexpr UINT SettledMessage = WM_APP + 1;

// Each control kind derives its own window from this one and keeps its own state there.
struct Control::Native {
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    virtual ~Native();

    Native* const parent; // null for a form
    FormWindow* form;     // the form this control belongs to (the form itself for a form)
    HWND hwnd = nullptr;

    // Where the layer put the control, in its units: pixels of a screen of 96 dots per inch.
    Rect design;
    HFONT font = nullptr; // owned; null: the parent's font
    bool hasFontSpec = false;
    Font fontSpec; // the font as the layer gave it, for another resolution
    bool hasTextColor = false;
    COLORREF textColor = 0;
    bool hasBackground = false;
    COLORREF background = 0;
    HBRUSH brush = nullptr; // owned, of the background
    bool enabled = true;
    // What screen readers read for the control, where the window's text does not say it.
    String accessibleName;
    String accessibleDescription;

    // What a control does, where a kind does it its own way.
    virtual void SetVisible(bool visible);
    virtual void SetEnabled(bool enabled);
    virtual Rect Bounds() const;
    virtual void SetFocus();

    // A message to the window; what the window does not handle itself goes to Default.
    virtual LRESULT Message(UINT m, WPARAM w, LPARAM l);
    LRESULT Default(UINT m, WPARAM w, LPARAM l);
    // A window of the system's classes (a button, an edit, a combo box): it takes Tab and gets its font by message.
    virtual bool SystemControl() const { return false; }
    // Gives the window the keyboard focus.
    virtual void TakeFocus();
    // The font the control shows has changed.
    virtual void FontChanged();
    // A control made while its form was hidden may have left its font or its size for later: it takes them now,
    // before it is first seen or measured (its form's Show, SetVisible and Bounds call this).
    virtual void ApplyPendingLayout() {}
    // Makes the control's own font from the layer's, at the form's resolution; false when the system makes none.
    // The font it had before is the caller's to delete once no window shows it.
    bool MakeFont(const Font& wanted, HFONT& previous);
    // The brush for the background a system control asks its container for, or null for the system's colours.
    virtual HBRUSH Colours(HDC dc);
    // A notification the control has sent its container; false when it means nothing to the control.
    virtual bool Notified(WORD code);
    // The notifications of a gesture are all in (after SettledMessage).
    virtual void Settled() {}
    // A stage of the system's painting of the control (NM_CUSTOMDRAW, from a button or a check box); the answer
    // says what the system is to draw itself.
    virtual LRESULT CustomDraw(const NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }

    // What the form's keys ask of the focused control.
    virtual bool IsButton() const { return false; }   // Enter presses it
    virtual bool TakesEnter() const { return false; } // Enter is typed into it
    virtual bool ListOpen() const { return false; }   // its list is open: Enter and Escape are its own
    virtual bool IsCheckBox() const { return false; } // Up and Down move to the box above or below

    // What a screen reader reads as the control's value where the system's object gives none (a combo box's item).
    virtual String AccessibleValue() const { return {}; }
    // The control's text is a secret (a masked edit's): a screen reader is told so and never given the text.
    virtual bool Protected() const { return false; }

    // The width of the frame drawn inside the window (a panel's bevels).
    virtual int FrameWidth() const { return 0; }

protected:
    explicit Native(Native* parentNative);

    // Creates the control's window as a child of the parent's, above the siblings created before it.
    // A system control gets its container's font at once (see FontAtCreation).
    void CreateChild(const wchar_t* windowClass, DWORD style, DWORD exStyle, Rect r, const std::wstring& text = {});
    // Makes the window the control's own, so that NativeOf finds the control.
    void Attach(HWND h);
    // A window of the system's classes has its messages come to Message first.
    void Subclass();
    // The window goes back to the system's procedure and no longer reaches the control.
    void Detach();

    // Gives a newly made system control its font; a kind whose every new font costs it a new layout may
    // leave that for later (ApplyPendingLayout).
    virtual void FontAtCreation();

private:
    WNDPROC systemProc_ = nullptr; // the procedure of a subclassed window's system class
};

// The layer's positions, sizes and fonts are in pixels of a screen of 96 dots per inch; the windows' are in pixels of
// the screen the control's form is on, at the resolution the form is laid out at (FormWindow::layoutDpi).
int Scaled(const Control::Native& n, int layerPixels);
Rect Scaled(const Control::Native& n, Rect layer);
int Unscaled(const Control::Native& n, int screenPixels);
// The resolution of the screen a window is on, in dots per inch.
UINT WindowDpi(HWND h);

// The control whose window this is, or null: for the windows the layer makes (a form and every window inside it).
// Another window of the program (a message box, a combo box's open list) keeps its user data for its own maker.
Control::Native* NativeOf(HWND h);
// Lets NativeOf find the control from the window (or no longer, for null).
void SetNativeOf(HWND h, Control::Native* n);
// The combo box whose open list this is, or null; and the set-up that lets it be found (or no longer, for null).
Control::Native* ListOwnerOf(HWND list);
void SetListOwner(HWND list, Control::Native* n);
// A window of the layer's form class.
bool IsFormWindow(HWND h);

// The answer to WM_GETOBJECT for a control with a name or description of its own for screen readers, or with a
// protected text; 0 leaves the answer to the system.
LRESULT AccessibleObject(Control::Native& n, WPARAM w, LPARAM l);

// The program cannot run without its windows: a window the system does not create ends it, with a message.
HWND Created(HWND h);

HINSTANCE Instance();
void RegisterClasses();

// The native of the control, as its own kind.
template <class W> W& As(const Control& control) { return static_cast<W&>(control.native()); }

// A window that holds controls (a form, a panel): it paints its background and hears its controls' notifications.
class ContainerWindow : public Control::Native {
public:
    LRESULT Message(UINT m, WPARAM w, LPARAM l) override;

protected:
    using Native::Native;
};

// One message of the loop: the forms' own keys first, then the window's.
void Dispatch(MSG& msg);

// Called before each window the layer creates: in the middle of the application's idle steps, once they have run
// for a slice of a frame, goes back to the message loop until it is idle again.
void PauseIdleSteps();

} // namespace ui
