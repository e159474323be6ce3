// Forms: their frame, showing and modal showing, closing; and the message boxes they own.
#include "platform/win32/Forms.h"

#include "platform/Dialogs.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Text.h"

#include <algorithm>

namespace ui {

namespace {

// Windows of this thread that a modal form blocks while it runs.
struct WindowSearch {
    HWND self;
    std::vector<HWND> found;
};

// A window procedure's calling convention, which a lambda does not have on 32-bit Windows.
BOOL CALLBACK CollectEnabledWindow(HWND w, LPARAM p)
{
    auto* s = reinterpret_cast<WindowSearch*>(p);
    // A window that is hidden or already disabled is passed over. With one modal form open over
    // another, the inner one thus never lists, and later enables, what the outer one has disabled.
    if (w != s->self && IsWindowVisible(w) && IsWindowEnabled(w))
        s->found.push_back(w);
    return TRUE;
}

// Returns just the windows it has disabled, so that ShowModal can enable those again and no
// others. They are collected first and disabled afterwards, so the search sees their state as it
// was.
std::vector<HWND> DisableOtherWindows(HWND self)
{
    WindowSearch search{self, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&search));
    for (HWND w : search.found)
        EnableWindow(w, FALSE);
    return search.found;
}

// The application's backdrop while it shows one.
HWND backdropWindow = nullptr;

// The work area (the screen less the taskbar) of the screen the window is on.
RECT WorkArea(HWND h)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // The nearest screen is taken for a window that lies on none. If the question fails, the
    // primary screen's work area serves, and failing that its whole size.
    if (GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcWork;
    RECT area;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

// Kept inside the work area, centred on it if asked; a window larger than the area keeps its top left corner
// there, where its caption and its first controls are.
void PlaceInWorkArea(HWND h, bool centre)
{
    RECT frame;
    GetWindowRect(h, &frame);
    const RECT area = WorkArea(h);
    const LONG w = frame.right - frame.left;
    const LONG hgt = frame.bottom - frame.top;
    const LONG left = centre ? area.left + (area.right - area.left - w) / 2 : frame.left;
    const LONG top = centre ? area.top + (area.bottom - area.top - hgt) / 2 : frame.top;
    // The inner min pulls the window in from the right and bottom edges, the outer max then holds
    // it at the left and top, and must come last. In an area from 0 to 1040, a window 1100 high
    // gives min(top, -60), at most -60, and max(0, -60) puts its top at 0.
    SetWindowPos(h, nullptr, std::max(area.left, std::min(left, area.right - w)),
                 std::max(area.top, std::min(top, area.bottom - hgt)), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

FormWindow::FormWindow(Form& owner) : ContainerWindow(nullptr), owner_(owner)
{
    // A form is its own form: HandleFormKey tells a form's root window by this.
    form = this;
    RegisterClasses();
    PauseIdleSteps();
    Attach(Created(CreateWindowExW(0, FormClass, L"",
                                   WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                                   CW_USEDEFAULT, CW_USEDEFAULT, 320, 240, nullptr, nullptr, Instance(), nullptr)));
    dpi = WindowDpi(hwnd);
    layoutDpi = dpi;
}

// For a modal form this sets a flag and leaves the window showing: the loop in ShowModal ends when
// the message in hand has been dealt with, and hides the form there. Any other form is hidden, not
// destroyed, so it can be shown again.
void FormWindow::Close()
{
    if (modal) {
        modalDone = true;
        return;
    }
    ShowWindow(hwnd, SW_HIDE);
    if (isMain)
        PostQuitMessage(0);
}

void FormWindow::ApplyFrame()
{
    // The style is replaced as a whole, so the visible and disabled bits are carried over from the
    // window. Without them a form changed while it shows, or while a modal form blocks it, would
    // lose that state.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN |
                        (dialogBorder ? 0 : WS_MINIMIZEBOX) |
                        (static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED));
    const DWORD exStyle = dialogBorder ? WS_EX_DLGMODALFRAME : 0;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exStyle);
    const int width = Scaled(*this, clientWidth);
    const int height = Scaled(*this, clientHeight);
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    // SWP_FRAMECHANGED makes the system work out the frame again; a style set by SetWindowLongPtrW
    // does not show in it otherwise.
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Where the system's frame differs from what it reported, correct by the difference.
    RECT client;
    GetClientRect(hwnd, &client);
    // If 600 pixels of client width were wanted and 596 came out, dw is 4 and the window is made 4
    // wider.
    const int dw = width - client.right;
    const int dh = height - client.bottom;
    if (dw || dh)
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Drops each pointer the form keeps to a control: its place in the list, the tab pairs it is
// either half of, the last focus and the default button. One left behind would be followed by the
// next focus move, relayout or Enter key.
void FormWindow::Forget(const Control::Native& control)
{
    const Control::Native* c = &control;
    controls.erase(std::remove(controls.begin(), controls.end(), c), controls.end());
    tabPairs.erase(
        std::remove_if(tabPairs.begin(), tabPairs.end(), [c](const auto& p) { return p.first == c || p.second == c; }),
        tabPairs.end());
    if (lastFocus == c)
        lastFocus = nullptr;
    if (defaultButton == c)
        defaultButton = nullptr;
}

// dpi is the resolution of the screen, layoutDpi the one the form is laid out at; FitToWorkArea
// derives the second from the first.
void FormWindow::Rescale(UINT newDpi)
{
    dpi = newDpi;
    FitToWorkArea(false);
}

void FormWindow::FitToWorkArea(bool centre)
{
    // Until a client size has been set there is nothing to fit, and the screen's own resolution
    // stands.
    UINT fitting = dpi;
    if (clientWidth > 0 && clientHeight > 0) {
        // The frame (caption and borders) is the system's, the same at every layout.
        RECT frame, client;
        GetWindowRect(hwnd, &frame);
        GetClientRect(hwnd, &client);
        const RECT area = WorkArea(hwnd);
        const int roomWidth = (area.right - area.left) - ((frame.right - frame.left) - client.right);
        const int roomHeight = (area.bottom - area.top) - ((frame.bottom - frame.top) - client.bottom);
        // The resolution at which the client area just fills the room. With 1904 by 1001 pixels of
        // room and a layout of 800 by 800, the width allows 228 and the height 120, so 120 is
        // taken. The max with 0 keeps a negative room from turning into a huge unsigned number.
        fitting =
            static_cast<UINT>(std::max(0, std::min(roomWidth * 96 / clientWidth, roomHeight * 96 / clientHeight)));
    }
    // Never above the screen's resolution and never below 96. At a dpi of 144 a fitting of 120
    // gives 120, while a fitting of 87 gives 96: such a form stays larger than the area.
    const UINT wanted = std::max(96u, std::min(dpi, fitting));
    if (wanted != layoutDpi) {
        layoutDpi = wanted;
        Relayout();
    }
    // Comes after Relayout, which may have changed the size that the placing measures.
    PlaceInWorkArea(hwnd, centre);
}

// Lays everything out again at layoutDpi: the frame, the places of the controls, then their fonts.
void FormWindow::Relayout()
{
    ApplyFrame();
    for (Control::Native* c : controls) {
        // Worked out from the design rectangle, not from where the control is now, so rounding
        // does not add up over repeated changes of resolution.
        const Rect r = Scaled(*c, c->design);
        SetWindowPos(c->hwnd, nullptr, r.Left, r.Top, r.Width, r.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The replaced fonts are kept until every control has been told of the change, as a control
    // may go on using an old one until its FontChanged has run.
    std::vector<HFONT> previous;
    for (Control::Native* c : controls) {
        HFONT old = nullptr;
        if (c->hasFontSpec && c->MakeFont(c->fontSpec, old) && old)
            previous.push_back(old);
    }
    for (Control::Native* c : controls)
        c->FontChanged();
    for (HFONT old : previous)
        DeleteObject(old);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Showing goes through Form::Show, so the form is placed and OnShow runs. Hiding a modal form ends
// its loop instead, and ShowModal does the hiding; unlike Close, hiding the main form here does
// not end the program.
void FormWindow::SetVisible(bool visible)
{
    if (visible)
        owner_.Show();
    else if (modal)
        modalDone = true;
    else
        ShowWindow(hwnd, SW_HIDE);
}

void FormWindow::SetEnabled(bool enable)
{
    enabled = enable;
    EnableWindow(hwnd, enable);
}

// A form's bounds are those of its client area on the screen.
Rect FormWindow::Bounds() const
{
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height; the
    // place on the screen has to be asked for separately.
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {Unscaled(*this, origin.x), Unscaled(*this, origin.y), Unscaled(*this, client.right),
            Unscaled(*this, client.bottom)};
}

void FormWindow::SetFocus() { SetForegroundWindow(hwnd); }

LRESULT FormWindow::Message(UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_CLOSE:
        // Both a person's closing and Form::Close arrive here; closingByCode lets the program's
        // own through while the close boxes are off. Returning 0 matters in either case, since the
        // default handling would destroy the window.
        if (CloseBoxesEnabled() || closingByCode)
            Close();
        return 0;
    case WM_DPICHANGED: {
        // On a screen of another resolution (a form that knows the screen it is on): the frame goes where the
        // system suggests, the controls follow.
        const RECT* suggested = reinterpret_cast<const RECT*>(l);
        // The suggested size is left unused: Rescale works out the size from the layout.
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Rescale(HIWORD(w));
        return 0;
    }
    case WM_ACTIVATE:
        // On leaving, the control with the focus is noted for RestoreFocus to return to; the form
        // itself is not noted. A nonzero high word means the window is minimized, and then no
        // focus is given. The default handling is skipped, as it would put the focus on the form's
        // own window.
        if (LOWORD(w) == WA_INACTIVE) {
            Control::Native* focus = FocusedNative();
            if (focus && focus != this && focus->form == this)
                lastFocus = focus;
        } else if (!HIWORD(w)) {
            RestoreFocus(*this);
        }
        return 0;
    case WM_SETFOCUS:
        // The form's window passes the focus on to a control; when none takes it, the focus stays
        // on the form.
        if (lastFocus && IsFocusable(lastFocus))
            lastFocus->TakeFocus();
        else
            MoveFocus(*this, nullptr, false);
        return 0;
    default:
        return ContainerWindow::Message(m, w, l);
    }
}

// The backdrop

Application::Backdrop::~Backdrop()
{
    // Cleared first, so that no form shown later takes a destroyed window as its owner.
    if (backdropWindow == hwnd)
        backdropWindow = nullptr;
    if (hwnd)
        DestroyWindow(hwnd);
    if (brush)
        DeleteObject(brush);
}

void Application::ShowBackdrop(Color color)
{
    // A second call changes nothing, not even the colour.
    if (backdrop_)
        return;
    backdrop_ = std::make_unique<Backdrop>();
    // The colour holds red in its high byte, a COLORREF in its low one: 0x112233 becomes 0x332211.
    backdrop_->brush = CreateSolidBrush(RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    static constexpr wchar_t BackdropClass[] = L"AnketaBackdrop";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = backdrop_->brush;
    wc.lpszClassName = BackdropClass;
    RegisterClassExW(&wc);
    // The whole screen, the taskbar's place included; a click on it activates nothing.
    backdrop_->hwnd = Created(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, BackdropClass, L"",
                                              WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                              GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, Instance(), nullptr));
    ShowWindow(backdrop_->hwnd, SW_SHOWNOACTIVATE);
    // Paints it at once, without waiting for a message loop to run.
    UpdateWindow(backdrop_->hwnd);
    backdropWindow = backdrop_->hwnd;
}

// Form

Form::Form(std::string name) : Control(std::move(name), std::make_unique<FormWindow>(*this))
{
    SetBackground(colors::White);
}
Form::~Form() = default;

String Form::Caption() const { return WindowText(native().hwnd); }
void Form::SetCaption(const String& caption) { SetWindowTextW(native().hwnd, Wide(caption).c_str()); }

void Form::SetClientSize(int width, int height)
{
    FormWindow& f = As<FormWindow>(*this);
    f.clientWidth = width;
    f.clientHeight = height;
    f.ApplyFrame();
}

void Form::SetDialogBorder(bool dialog)
{
    FormWindow& f = As<FormWindow>(*this);
    f.dialogBorder = dialog;
    f.ApplyFrame();
}

void Form::SetTabOrder(const std::vector<Control*>& order)
{
    FormWindow& f = As<FormWindow>(*this);
    // Each neighbouring pair is kept: a, b, c gives (a, b) and (b, c), which FocusChain applies in
    // that order. Pairs from a further call are added to the earlier ones.
    for (std::size_t i = 1; i < order.size(); ++i)
        f.tabPairs.emplace_back(&order[i - 1]->native(), &order[i]->native());
}

void Form::Show()
{
    FormWindow& f = As<FormWindow>(*this);
    if (IsWindowVisible(f.hwnd)) {
        SetForegroundWindow(f.hwnd);
        return;
    }
    // Cleared before OnShow, so that a result left from the last showing does not count but one
    // set by the handler does.
    f.result = ModalResult::None;
    if (backdropWindow) {
        // Above the backdrop, which is above everything else.
        if (!GetWindow(f.hwnd, GW_OWNER))
            SetWindowLongPtrW(f.hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(backdropWindow));
        SetWindowPos(f.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Sized and placed while still hidden, so the form does not jump on the screen.
    f.FitToWorkArea(true);
    if (OnShow)
        OnShow();
    // After OnShow and before the window appears: combo boxes made while the form was hidden get
    // their font here.
    for (Control::Native* c : f.controls)
        c->ApplyPendingLayout();
    ShowWindow(f.hwnd, SW_SHOW);
    SetForegroundWindow(f.hwnd);
    // The focus shows from the start, not only once the keyboard has been used.
    SendMessageW(f.hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // Activation has usually placed the focus through WM_ACTIVATE already; this covers a form that
    // was not activated or holds the focus itself.
    if (!ContainsFocus(f.hwnd) || GetFocus() == f.hwnd)
        RestoreFocus(f);
    UpdateWindow(f.hwnd);
}

ModalResult Form::ShowModal()
{
    FormWindow& f = As<FormWindow>(*this);
    // Asked before the other windows are disabled and the form is shown, both of which can change
    // the active window. The form cannot own itself, and a hidden owner would keep it from
    // standing over anything visible.
    HWND owner = GetActiveWindow();
    if (owner == f.hwnd || (owner && !IsWindowVisible(owner)))
        owner = backdropWindow;
    SetWindowLongPtrW(f.hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    const std::vector<HWND> disabled = DisableOtherWindows(f.hwnd);
    f.modal = true;
    // Set before Show, not after it: a Close from within OnShow then ends the loop before its
    // first message.
    f.modalDone = false;
    Show();
    MSG msg;
    while (!f.modalDone) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            break;
        }
        if (got < 0)
            break;
        Dispatch(msg);
    }
    f.modal = false;
    f.modalDone = false;
    // The others come back before the form goes, so that the one that showed it is activated again.
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    ShowWindow(f.hwnd, SW_HIDE);
    if (owner && IsWindow(owner) && IsWindowVisible(owner))
        SetActiveWindow(owner);
    // A window owned by another goes with it: a form shown over a message box must not go when the box does.
    if (owner && owner != backdropWindow && !IsFormWindow(owner))
        SetWindowLongPtrW(f.hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(backdropWindow));
    // A form closed without a result, or ended by the program quitting, counts as cancelled.
    return f.result == ModalResult::None ? ModalResult::Cancel : f.result;
}

void Form::SetModalResult(ModalResult result)
{
    FormWindow& f = As<FormWindow>(*this);
    f.result = result;
    // The result is stored first and the form closed directly, without asking whether the close
    // boxes are enabled. None just clears the result, and a form not yet visible stays open.
    if (result != ModalResult::None && IsWindowVisible(f.hwnd))
        f.Close();
}

void Form::Close()
{
    FormWindow& f = As<FormWindow>(*this);
    // The earlier value is put back rather than false, so a Close inside another does not end the
    // outer one's permission. SendMessageW returns after the message has been handled, so the flag
    // covers all of it.
    const bool byCode = f.closingByCode;
    f.closingByCode = true;
    SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
    f.closingByCode = byCode;
}

void Form::MakeMainForm() { As<FormWindow>(*this).isMain = true; }

// Message boxes

ModalResult MessageBox(Form& owner, const String& text, const String& caption, Buttons buttons)
{
    const int answer = MessageBoxW(owner.native().hwnd, WithCrLf(text).c_str(), Wide(caption).c_str(),
                                   buttons == Buttons::OkCancel ? MB_OKCANCEL : MB_OK);
    // Anything but OK counts as Cancel, a box that could not be shown included.
    return answer == IDOK ? ModalResult::Ok : ModalResult::Cancel;
}

static BOOL CALLBACK CloseMessageBox(HWND w, LPARAM)
{
    wchar_t name[16] = {};
    GetClassNameW(w, name, 16);
    // The class the system gives its dialogs, message boxes among them. The close is posted, so
    // each box ends in its own message loop and not in the middle of this enumeration.
    if (IsWindowVisible(w) && wcscmp(name, L"#32770") == 0)
        PostMessageW(w, WM_CLOSE, 0, 0);
    return TRUE;
}

void CloseMessageBoxes() { EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0); }

void ShowCommandLineText(const String& text, bool error)
{
    MessageBoxW(nullptr, WithCrLf(text).c_str(), Wide(ApplicationTitle()).c_str(),
                MB_OK | MB_TASKMODAL | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void ShowErrorBox(const String& text)
{
    HWND owner = GetActiveWindow();
    // Without an owner to disable, MB_TASKMODAL blocks the thread's windows instead.
    MessageBoxW(owner, WithCrLf(text).c_str(), Wide(ApplicationTitle()).c_str(),
                MB_OK | MB_ICONERROR | (owner ? 0u : static_cast<UINT>(MB_TASKMODAL)));
}

} // namespace ui
