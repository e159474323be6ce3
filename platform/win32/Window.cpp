// The window classes, the one window procedure that hands each message to the control owning the window,
// the creation of the controls' windows, what every control does, and the message loop.
#include "platform/win32/Window.h"

#include "platform/Dialogs.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Forms.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

#include "files/Errors.h"

#include <chrono>
#include <deque>

namespace ui {

namespace {

// The control of a window is kept in the window's user data, which the system's controls leave to the program
// that makes the window and which costs no call to the window system. A combo box's open list is made by the
// combo box, not by the layer: it names its box with a property.
constexpr wchar_t ListOwnerProperty[] = L"AnketaListOwner";
ATOM formAtom = 0;

// Messages sent while a window is being created arrive before Attach has set the property, so they
// find no control and get the default handling.
LRESULT CALLBACK WindowProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Control::Native* n = NativeOf(h);
    if (n && m == WM_GETOBJECT)
        if (LRESULT r = AccessibleObject(*n, w, l))
            return r;
    return n ? n->Message(m, w, l) : DefWindowProcW(h, m, w, l);
}

int NextControlId()
{
    // Counts up for the whole process, so two controls do not share an identifier even on
    // different forms; the first gets 1001.
    static int id = 1000;
    return ++id;
}

} // namespace

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

UINT WindowDpi(HWND h)
{
    // Windows 10 knows each window's screen; before it, every screen has the system's resolution.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up at run time, once: a direct import would keep the program from starting on a
    // system whose user32.dll lacks the function.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    UINT dpi = getDpiForWindow && h ? getDpiForWindow(h) : 0;
    // Reached when the function is absent, the handle is null or the call returned 0; the whole
    // screen's resolution then stands in.
    if (!dpi) {
        HDC screen = GetDC(nullptr);
        dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
    }
    return dpi ? dpi : 96;
}

int Scaled(const Control::Native& n, int layerPixels)
{
    return MulDiv(layerPixels, static_cast<int>(n.form->layoutDpi), 96);
}

Rect Scaled(const Control::Native& n, Rect r)
{
    // Position and size are rounded separately, so a right edge can be a pixel off: at 120 dots
    // per inch, Left 2 and Width 2 become 3 and 3, ending at 6, while 4 alone scales to 5.
    return {Scaled(n, r.Left), Scaled(n, r.Top), Scaled(n, r.Width), Scaled(n, r.Height)};
}

int Unscaled(const Control::Native& n, int screenPixels)
{
    return MulDiv(screenPixels, 96, static_cast<int>(n.form->layoutDpi));
}

Control::Native* NativeOf(HWND h)
{
    return h ? reinterpret_cast<Control::Native*>(GetWindowLongPtrW(h, GWLP_USERDATA)) : nullptr;
}

void SetNativeOf(HWND h, Control::Native* n) { SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(n)); }

Control::Native* ListOwnerOf(HWND list)
{
    return list ? static_cast<Control::Native*>(GetPropW(list, ListOwnerProperty)) : nullptr;
}

void SetListOwner(HWND list, Control::Native* n)
{
    if (n)
        SetPropW(list, ListOwnerProperty, n);
    else
        RemovePropW(list, ListOwnerProperty);
}

bool IsFormWindow(HWND h) { return h && formAtom && GetClassLongPtrW(h, GCW_ATOM) == formAtom; }

HWND Created(HWND h)
{
    if (h)
        return h;
    const String text =
        u"Не удалось создать окно программы.\r" + files::AsSentence(files::SystemReason(GetLastError()));
    MessageBoxW(nullptr, WithCrLf(text).c_str(), Wide(ApplicationTitle()).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ExitProcess(1);
}

void RegisterClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpfnWndProc = WindowProc;

    wc.lpszClassName = FormClass;
    // The program's own icon, resource 1 of the executable, where it has one.
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon)
        wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    formAtom = RegisterClassExW(&wc);
    wc.hIcon = nullptr;

    wc.style = CS_HREDRAW | CS_VREDRAW;
    for (const wchar_t* name : {PanelClass, LabelClass, ImageClass}) {
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }
}

// The window behind a control

Control::Native::Native(Native* parentNative) : parent(parentNative), form(parentNative ? parentNative->form : nullptr)
{
}

// The order matters. The form forgets the control first; then Detach cuts the window off, because
// DestroyWindow sends messages that would reach an object whose derived part is already gone. The
// font and brush go last, after the window that may be using them. IsWindow covers a window
// already destroyed together with its parent.
Control::Native::~Native()
{
    if (form && form != this)
        form->Forget(*this);
    if (hwnd && IsWindow(hwnd)) {
        Detach();
        DestroyWindow(hwnd);
    }
    if (font)
        DeleteObject(font);
    if (brush)
        DeleteObject(brush);
}

void Control::Native::Attach(HWND h)
{
    hwnd = h;
    SetNativeOf(h, this);
}

// Attach has to come first: it sets hwnd, and without the property WindowProc would pass a system
// control's messages to DefWindowProcW instead of its own procedure.
void Control::Native::Subclass()
{
    systemProc_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
}

void Control::Native::Detach()
{
    // Once the property is gone WindowProc no longer finds systemProc_, so a subclassed window
    // must get its own procedure back here too.
    SetNativeOf(hwnd, nullptr);
    if (systemProc_)
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
}

void Control::Native::CreateChild(const wchar_t* windowClass, DWORD style, DWORD exStyle, Rect r,
                                  const std::wstring& text)
{
    RegisterClasses();
    PauseIdleSteps();
    design = r;
    r = Scaled(*this, r);
    HWND h = Created(CreateWindowExW(
        exStyle, windowClass, text.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, r.Left, r.Top, r.Width, r.Height,
        parent->hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())), Instance(), nullptr));
    Attach(h);
    form->controls.push_back(this);
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (SystemControl())
        FontAtCreation();
}

void Control::Native::FontAtCreation()
{
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(this)), FALSE);
}

LRESULT Control::Native::Default(UINT m, WPARAM w, LPARAM l)
{
    return systemProc_ ? CallWindowProcW(systemProc_, hwnd, m, w, l) : DefWindowProcW(hwnd, m, w, l);
}

LRESULT Control::Native::Message(UINT m, WPARAM w, LPARAM l) { return Default(m, w, l); }

// A control shown or hidden is drawn, and what it uncovers, with the rest of its form's next painting: the system
// would otherwise erase the place at once, a round trip to the window server for each control of a new screen.
void Control::Native::SetVisible(bool visible)
{
    if (((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0) == visible)
        return;
    if (visible)
        ApplyPendingLayout();
    const bool hadFocus = !visible && ContainsFocus(hwnd); // one coming into view has no focus to pass on
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                     SWP_DEFERERASE);
    if (hadFocus && !MoveFocus(*form, this, false))
        ::SetFocus(form->hwnd);
}

void Control::Native::SetEnabled(bool enable)
{
    if (enable == enabled && (IsWindowEnabled(hwnd) != FALSE) == enable)
        return;
    enabled = enable;
    const bool hadFocus = ContainsFocus(hwnd);
    EnableWindow(hwnd, enable);
    if (!enable && hadFocus && !MoveFocus(*form, this, false))
        ::SetFocus(form->hwnd);
}

Rect Control::Native::Bounds() const
{
    // Pending layout can change the size, so it is applied before measuring; the const_cast is
    // needed because that alters the object.
    const_cast<Native*>(this)->ApplyPendingLayout();
    RECT r;
    GetWindowRect(hwnd, &r);
    // A RECT is passed as two points, which turns screen coordinates into those of the parent's
    // client area, where the layer's positions are counted.
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {Unscaled(*this, r.left), Unscaled(*this, r.top), Unscaled(*this, r.right - r.left),
            Unscaled(*this, r.bottom - r.top)};
}

// A focus given to the control that has it moves nothing, and the system tells no screen reader: a new screen that
// gives its first answer the focus it kept from the screen before would go unheard. The control tells of its focus
// itself then, so that the reader presents it anew with its name and description.
void Control::Native::SetFocus()
{
    form->lastFocus = this;
    if (!IsWindowVisible(form->hwnd))
        return;
    const bool had = GetFocus() == hwnd;
    TakeFocus();
    if (had && GetFocus() == hwnd)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void Control::Native::TakeFocus() { ::SetFocus(hwnd); }

void Control::Native::FontChanged()
{
    if (SystemControl())
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(this)), TRUE);
    else
        InvalidateRect(hwnd, nullptr, TRUE);
}

HBRUSH Control::Native::Colours(HDC) { return nullptr; }

bool Control::Native::Notified(WORD) { return false; }

// A window that holds controls

LRESULT ContainerWindow::Message(UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_ERASEBKGND:
        FillBackground(*this, reinterpret_cast<HDC>(w));
        return 1;
    case WM_NCPAINT:
        if (parent)
            return 0; // a panel has no frame, scroll bars or caption: its bevels are inside it
        break;
    case WM_COMMAND:
        if (Native* c = NativeOf(reinterpret_cast<HWND>(l)); c && c->Notified(HIWORD(w)))
            return 0;
        break;
    case SettledMessage:
        if (Native* c = NativeOf(reinterpret_cast<HWND>(l)))
            c->Settled();
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(l);
        if (header->code == static_cast<UINT>(NM_CUSTOMDRAW))
            if (Native* c = NativeOf(header->hwndFrom))
                return c->CustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(l));
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        if (Native* c =
                m == WM_CTLCOLORLISTBOX ? ListOwnerOf(reinterpret_cast<HWND>(l)) : NativeOf(reinterpret_cast<HWND>(l)))
            if (HBRUSH brush = c->Colours(reinterpret_cast<HDC>(w)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    default:
        break;
    }
    return Default(m, w, l);
}

// Control

Control::Control(std::string name, std::unique_ptr<Native> native) : name_(std::move(name)), native_(std::move(native))
{
}
Control::~Control() = default;

// Reads the control's own style bit. IsWindowVisible would also answer false for a visible control
// on a hidden form or panel.
bool Control::Visible() const { return (GetWindowLongPtrW(native_->hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }
void Control::SetVisible(bool visible) { native_->SetVisible(visible); }

bool Control::Enabled() const
{
    // Walks up through the containers, so a control inside a disabled panel counts as disabled
    // although its own flag is still true.
    for (const Native* n = native_.get(); n; n = n->parent)
        if (!n->enabled)
            return false;
    return true;
}

void Control::SetEnabled(bool enabled) { native_->SetEnabled(enabled); }
Rect Control::Bounds() const { return native_->Bounds(); }

void Control::SetTabStop(bool tabStop)
{
    HWND h = native_->hwnd;
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    style = tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(h, GWL_STYLE, style);
}

void Control::SetFocus() { native_->SetFocus(); }
bool Control::Focused() const { return GetFocus() == native_->hwnd; }

// The message loop

void Dispatch(MSG& msg)
{
    // A key the form has used goes no further: without TranslateMessage it produces no character
    // message for the focused control.
    if (HandleFormKey(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// The idle steps run on a fiber of their own, so that one can stop between the windows it creates (a form of the
// size of the questionnaire's costs far more than a frame where each window is a round trip to a window server)
// and go on from there once the message loop is idle again.

namespace {

using StepClock = std::chrono::steady_clock;
// How long the steps run before the message loop has its turn again: a quarter of a frame.
constexpr auto StepSlice = std::chrono::milliseconds(4);

std::deque<std::function<void()>> idleSteps;
LPVOID loopFiber = nullptr; // the thread's own, which runs the message loop
LPVOID stepFiber = nullptr;
bool onStepFiber = false;
bool stepUnderWay = false; // the step fiber has stopped in the middle of a step
bool finishingSteps = false;
StepClock::time_point sliceStart;

void RunFirstIdleStep()
{
    std::function<void()> step = std::move(idleSteps.front());
    idleSteps.pop_front();
    stepUnderWay = true;
    step();
    stepUnderWay = false;
}

void CALLBACK RunIdleSteps(LPVOID)
{
    for (;;) {
        while (!idleSteps.empty())
            RunFirstIdleStep();
        onStepFiber = false;
        SwitchToFiber(loopFiber);
    }
}

bool IdleStepsLeft() { return stepUnderWay || !idleSteps.empty(); }

// From the message loop's fiber: the steps run for a slice, or to their end.
void RunIdleSlice(bool toTheEnd)
{
    if (!IdleStepsLeft() || onStepFiber)
        return;
    if (!loopFiber) {
        // (A thread that some other code made a fiber already has the steps run whole.)
        loopFiber = ConvertThreadToFiber(nullptr);
        stepFiber = loopFiber ? CreateFiber(0, RunIdleSteps, nullptr) : nullptr;
    }
    if (!stepFiber) {
        // Without fibers, whole steps, one at a time.
        while (!idleSteps.empty()) {
            RunFirstIdleStep();
            if (!toTheEnd)
                return;
        }
        return;
    }
    finishingSteps = toTheEnd;
    sliceStart = StepClock::now();
    onStepFiber = true;
    SwitchToFiber(stepFiber);
    finishingSteps = false;
}

} // namespace

void PauseIdleSteps()
{
    if (onStepFiber && !finishingSteps && StepClock::now() - sliceStart >= StepSlice) {
        onStepFiber = false;
        SwitchToFiber(loopFiber);
    }
}

Application::Application(int& argc, char** argv)
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    RegisterClasses();
    ownsToolkit_ = true;
}

Application::~Application()
{
    FinishIdleSteps();
    forms_.clear();
}

void Application::ShowMainForm()
{
    if (forms_.empty())
        return;
    forms_.front()->Show();
    // Paints the form and its controls now; input stays in the queue until the message loop runs.
    RedrawWindow(forms_.front()->native().hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int Application::Run()
{
    if (forms_.empty())
        return 0;
    forms_.front()->Show();
    MSG msg;
    for (;;) {
        // While steps are left, they run whenever the queue is empty: after the input, the painting and the
        // timers that PeekMessage hands out.
        while (IdleStepsLeft()) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    return static_cast<int>(msg.wParam);
                Dispatch(msg);
            }
            RunIdleSlice(false);
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0)
            return got == 0 ? static_cast<int>(msg.wParam) : 1;
        Dispatch(msg);
    }
}

void Application::WhenIdle(std::function<void()> step) { idleSteps.push_back(std::move(step)); }

void Application::FinishIdleSteps() { RunIdleSlice(true); }

} // namespace ui
