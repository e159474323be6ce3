// The forms and controls of the form layer on the plain Win32 API.
#include "platform/win32/Native.h"

#include "platform/Dialogs.h"

#include <algorithm>
#include <cwchar>

#include <gdiplus.h>
#include <objidl.h>
#include <shlwapi.h>

namespace ui {

namespace {

// The window property under which Attach stores a control's Native and NativeOf finds it again. It
// is removed before a window is destroyed, so that messages sent during the destruction find no
// Native and go to the default handling.
constexpr wchar_t NativeProperty[] = L"AnketaNative";
constexpr wchar_t FormClass[] = L"AnketaForm";
constexpr wchar_t PanelClass[] = L"AnketaPanel";
constexpr wchar_t LabelClass[] = L"AnketaLabel";
constexpr wchar_t ImageClass[] = L"AnketaImage";

// Posted to a combo box's parent once the person's gesture on the box has produced its notifications.
constexpr UINT ComboSettledMessage = WM_APP + 1;
// How far a drop-down list reaches below its box.
constexpr int DropDownHeight = 300;

using Native = Control::Native;

// The window procedures of the system classes whose controls are subclassed.
WNDPROC ButtonBaseProc = nullptr;
// Filled in by the first call of Subclass for the class and shared by its later windows.
WNDPROC EditBaseProc = nullptr;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

std::wstring Wide(const String& s) { return std::wstring(s.begin(), s.end()); }

String FromWide(const wchar_t* p, std::size_t n) { return String(p, p + n); }

String WindowText(HWND h)
{
    // The reported length can be larger than the text, so the result is cut to the count
    // GetWindowTextW returns. The extra element is room for the terminating null.
    const int length = GetWindowTextLengthW(h);
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(h, buffer.data(), length + 1);
    return FromWide(buffer.data(), static_cast<std::size_t>(std::max(got, 0)));
}

// The system's line break: the program's carriage returns and line feeds become CR LF.
std::wstring WithCrLf(const String& s)
{
    std::wstring out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\r') {
            out += L"\r\n";
            // A CR LF pair counts as one break, so its line feed is skipped. Text that already
            // holds CR LF therefore comes out unchanged, which Memo::AddLine relies on.
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += L"\r\n";
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

// The layer's line break in a memo's text is a line feed.
String WithLf(const String& s)
{
    String out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A carriage return, with or without its line feed, gives one line feed; a lone line feed
        // is copied by the branch below.
        if (s[i] == u'\r') {
            out += u'\n';
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Color keeps red in its high byte, COLORREF in its low one: 0xFF8000 turns into RGB(255, 128, 0),
// stored as 0x000080FF.
COLORREF ToColorRef(Color c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Null for a window without the property, which includes a window still inside CreateWindowExW,
// since Attach runs after it. The window procedures pass such messages on.
Native* NativeOf(HWND h) { return h ? static_cast<Native*>(GetPropW(h, NativeProperty)) : nullptr; }

// The nearest font up the parent chain wins, starting with the control itself. The handle is
// borrowed and must not be deleted by the caller.
HFONT EffectiveFont(const Native* n)
{
    for (; n; n = n->parent)
        if (n->font)
            return n->font;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A control without a background of its own shows its parent's.
COLORREF EffectiveBackground(const Native* n)
{
    for (; n; n = n->parent)
        if (n->hasBackground)
            return n->background;
    return GetSysColor(COLOR_BTNFACE);
}

// Walks the same way as EffectiveBackground, so the brush matches the colour. It belongs to the
// control that has the background, or to the system.
HBRUSH EffectiveBrush(const Native* n)
{
    for (; n; n = n->parent)
        if (n->hasBackground)
            return n->brush;
    return GetSysColorBrush(COLOR_BTNFACE);
}

// The kinds whose windows belong to system classes. They are told their font with WM_SETFONT and
// can take the Tab key; the other kinds are painted here or only hold controls.
bool IsStandardControl(Kind k)
{
    return k == Kind::Button || k == Kind::CheckBox || k == Kind::ComboBox || k == Kind::Memo || k == Kind::Edit;
}

// The frame's width in pixels, one for each bevel that is set, as PaintBevels draws them.
int BevelDepth(const Native& n) { return (n.inner != Bevel::None) + (n.outer != Bevel::None); }

bool IsDescendant(const Native* n, const Native* ancestor)
{
    for (; n; n = n->parent)
        if (n == ancestor)
            return true;
    return false;
}

// True for the window itself and for a window at any depth inside it, so a panel counts as focused
// when an edit in it is.
bool ContainsFocus(HWND h)
{
    HWND focus = GetFocus();
    return focus && (focus == h || IsChild(h, focus));
}

// The control that has the keyboard focus, or the form itself.
Native* FocusedNative()
{
    // The focus may be in an inner window that has no Native, so the walk goes up to the first
    // window that has one.
    for (HWND h = GetFocus(); h; h = GetParent(h))
        if (Native* n = NativeOf(h))
            return n;
    return nullptr;
}

// Visible and enabled, with every parent up to the form.
bool IsFocusable(const Native* c)
{
    // IsWindowVisible already takes the parents into account, but IsWindowEnabled reports one
    // window's own state, hence the walk. The form itself is left out: it can be disabled for a
    // while by a modal form, and that says nothing about its controls.
    if (!IsWindowVisible(c->hwnd))
        return false;
    for (const Native* p = c; p && p != c->form; p = p->parent)
        if (!IsWindowEnabled(p->hwnd))
            return false;
    return true;
}

bool TakesTab(const Native* c)
{
    // WS_TABSTOP is read from the window each time, so SetTabStop takes effect at once.
    return IsStandardControl(c->kind) && (GetWindowLongPtrW(c->hwnd, GWL_STYLE) & WS_TABSTOP) && IsFocusable(c);
}

// The focus chain: creation order, each tab-order pair moving its second control right after its first.
std::vector<Native*> FocusChain(const FormState& fs)
{
    // Works on a copy; the creation order in the form stays as it is. With controls A, B, C and
    // the pairs (A, C) and (C, B), C is moved behind A, giving A, C, B, and the second pair then
    // finds B in place.
    std::vector<Native*> chain = fs.controls;
    for (const auto& [first, second] : fs.tabPairs) {
        if (first == second)
            continue;
        auto s = std::find(chain.begin(), chain.end(), second);
        if (s == chain.end())
            continue;
        chain.erase(s);
        // Looked up only after the erase, which shifts the elements and invalidates earlier
        // iterators. If the first control is not in the chain, the second goes to the end and is
        // not lost.
        auto f = std::find(chain.begin(), chain.end(), first);
        if (f == chain.end())
            chain.push_back(second);
        else
            chain.insert(f + 1, second);
    }
    return chain;
}

void FocusControl(Native* c)
{
    ::SetFocus(c->hwnd);
    // An edit gets its whole text selected, so that typing replaces it. A memo keeps its caret and
    // selection.
    if (c->kind == Kind::Edit)
        SendMessageW(c->hwnd, EM_SETSEL, 0, -1);
}

// Moves the focus to the next (or previous) control of the chain that takes it; false when none does.
bool MoveFocus(Native& form, const Native* current, bool backward)
{
    const std::vector<Native*> chain = FocusChain(*form.formState);
    const int count = static_cast<int>(chain.size());
    if (count == 0)
        return false;
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (chain[static_cast<std::size_t>(i)] == current)
            index = i;
    // Without a current control the search starts just outside the chain: going forward, -1 + 1
    // gives the first element; going backward in a chain of 4, 4 - 1 gives the last.
    if (index < 0)
        index = backward ? count : -1;
    for (int step = 1; step <= count; ++step) {
        // In C++ the remainder of a negative number is negative, so count is added before the
        // second one. In a chain of 4, stepping back from 0 gives (-1 + 4) % 4 = 3, and stepping
        // on from 3 gives 0.
        const int i = ((index + (backward ? -step : step)) % count + count) % count;
        Native* c = chain[static_cast<std::size_t>(i)];
        // The last step comes round to the current control again, which does not count as a move.
        if (c != current && TakesTab(c)) {
            FocusControl(c);
            return true;
        }
    }
    return false;
}

// Gives the focus back to the control that last had it, or to the first one that takes it.
void RestoreFocus(Native& form)
{
    FormState& fs = *form.formState;
    // The remembered control may have been hidden or disabled since. If no control can take the
    // focus, the form's window takes it, so the keys still reach the form.
    if (fs.lastFocus && IsFocusable(fs.lastFocus)) {
        FocusControl(fs.lastFocus);
        return;
    }
    if (!MoveFocus(form, nullptr, false))
        ::SetFocus(form.hwnd);
}

// The form leaves the screen; a modal one ends its loop, which hides it.
void CloseForm(Native& form)
{
    // A modal form is not hidden here: ShowModal first has to enable the other windows again.
    // Setting the flag is enough, because its loop tests it after each message.
    FormState& fs = *form.formState;
    if (fs.modal) {
        fs.modalDone = true;
        return;
    }
    ShowWindow(form.hwnd, SW_HIDE);
    // Hiding the main form ends the program's message loop through WM_QUIT.
    if (fs.isMain)
        PostQuitMessage(0);
}

void ApplyFont(Native& n)
{
    // A system control keeps the font handle it is sent, whereas the painted kinds ask
    // EffectiveFont on each paint and need just a repaint.
    if (IsStandardControl(n.kind))
        SendMessageW(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(&n)), TRUE);
    else
        InvalidateRect(n.hwnd, nullptr, TRUE);
}

// RDW_ALLCHILDREN is needed because controls inside may show this control's background.
void Repaint(const Native& n) { RedrawWindow(n.hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN); }

// Does nothing for a label created with a size. It has to run after each change of text or font,
// and after the window has its new font in Native.
void AutoSizeLabel(Native& n)
{
    if (!n.autoSize)
        return;
    const std::wstring text = WithCrLf(n.text);
    HDC dc = GetDC(n.hwnd);
    HGDIOBJ old = SelectObject(dc, EffectiveFont(&n));
    RECT box{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and grows the empty box to the size of the text. DT_WORDBREAK is
    // left out, so the width follows the longest line.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(n.hwnd, dc);
    SetWindowPos(n.hwnd, nullptr, 0, 0, box.right - box.left, box.bottom - box.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(n.hwnd, nullptr, TRUE);
}

void PaintLabel(Native& n, HDC dc)
{
    RECT client;
    GetClientRect(n.hwnd, &client);
    FillRect(dc, &client, EffectiveBrush(&n));
    HGDIOBJ old = SelectObject(dc, EffectiveFont(&n));
    SetBkMode(dc, TRANSPARENT);
    // A label uses its own colour or the system's; unlike the background, the text colour is not
    // taken from the parents. The disabled grey overrides both.
    COLORREF colour = n.hasTextColor ? n.textColor : GetSysColor(COLOR_WINDOWTEXT);
    if (!IsWindowEnabled(n.hwnd))
        colour = GetSysColor(COLOR_GRAYTEXT);
    ::SetTextColor(dc, colour);
    UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
    flags |= n.align == HAlign::Center ? DT_CENTER : n.align == HAlign::Right ? DT_RIGHT : DT_LEFT;
    if (n.wordWrap)
        flags |= DT_WORDBREAK;
    const std::wstring text = WithCrLf(n.text);
    RECT box = client;
    if (n.verticalCentre) {
        RECT measured = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        // Text 16 pixels high in a client area of 40 runs from 12 to 28. Text that is too tall,
        // say 30 in 20, starts at -5 and is cut equally at both ends.
        box.top = (client.bottom - height) / 2;
        box.bottom = box.top + height;
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, flags);
    // The font goes out of the device context again, since it may be deleted later by SetFont.
    SelectObject(dc, old);
}

void PaintPicture(Native& n, HDC dc)
{
    RECT client;
    GetClientRect(n.hwnd, &client);
    // The background is filled even with a picture, which may leave margins or have transparent
    // parts.
    FillRect(dc, &client, EffectiveBrush(&n));
    if (!n.picture)
        return;
    const double width = n.picture->GetWidth();
    const double height = n.picture->GetHeight();
    double scale = 1.0;
    // Pictures are only ever shrunk, with their proportions kept. A picture of 400 by 100 in an
    // area of 200 by 100 has the scale min(0.5, 1) = 0.5, is drawn as 200 by 50 and starts at (0,
    // 25). A smaller one keeps its size and is centred.
    if (width > client.right || height > client.bottom)
        scale = std::min(client.right / width, client.bottom / height);
    const int w = static_cast<int>(width * scale + 0.5);
    const int h = static_cast<int>(height * scale + 0.5);
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    graphics.DrawImage(n.picture.get(), Gdiplus::Rect((client.right - w) / 2, (client.bottom - h) / 2, w, h));
}

void PaintBevels(Native& n, HDC dc)
{
    RECT box;
    GetClientRect(n.hwnd, &box);
    // BF_ADJUST shrinks the box by the edge just drawn, so the outer bevel has to come first for
    // the inner one to lie within it.
    for (Bevel b : {n.outer, n.inner})
        if (b != Bevel::None)
            DrawEdge(dc, &box, b == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

// The colours a control of the system classes asks its parent for.
HBRUSH ControlColours(Native& c, HDC dc)
{
    switch (c.kind) {
    case Kind::CheckBox:
    case Kind::Label:
    case Kind::Image:
    case Kind::Panel:
        SetBkColor(dc, EffectiveBackground(&c));
        if (c.hasTextColor)
            ::SetTextColor(dc, c.textColor);
        return EffectiveBrush(&c);
    case Kind::Edit:
    case Kind::Memo:
    case Kind::ComboBox:
        // Null makes ContainerMessage report the message as unhandled, and the system then picks
        // its own colours for a disabled field.
        if (!IsWindowEnabled(c.hwnd))
            return nullptr;
        SetBkColor(dc, c.hasBackground ? c.background : GetSysColor(COLOR_WINDOW));
        ::SetTextColor(dc, c.hasTextColor ? c.textColor : GetSysColor(COLOR_WINDOWTEXT));
        return c.hasBackground ? c.brush : GetSysColorBrush(COLOR_WINDOW);
    default:
        return nullptr;
    }
}

void ComboNotification(Native& c, WORD code, HWND container)
{
    switch (code) {
    case CBN_DROPDOWN:
        // Remembers where the selection stood when the list opened; ComboSettled compares against
        // it. Nothing is posted yet, as the gesture has just begun.
        c.droppedGesture = true;
        c.dropIndex = static_cast<int>(SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0));
        return;
    case CBN_SELCHANGE:
        c.sawSelChange = true;
        break;
    case CBN_SELENDOK:
        c.sawSelEndOk = true;
        break;
    case CBN_SELENDCANCEL:
    case CBN_CLOSEUP:
        break;
    default:
        return;
    }
    // The notifications of one gesture come in an order that differs between systems; the pick is judged
    // once they are all in.
    if (!c.notifyPosted)
        c.notifyPosted = PostMessageW(container, ComboSettledMessage, 0, reinterpret_cast<LPARAM>(c.hwnd)) != 0;
}

void ComboSettled(Native& c)
{
    // Cleared before the test for an open list, so that a later notification, such as the one for
    // closing, posts the message again. The other flags survive that early return and go on
    // collecting.
    c.notifyPosted = false;
    if (SendMessageW(c.hwnd, CB_GETDROPPEDSTATE, 0, 0))
        return; // still choosing in the open list
    const int index = static_cast<int>(SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0));
    // Moving through the open list and leaving it where it was picks nothing; so does closing it unchanged.
    const bool picked = c.sawSelChange && (!c.droppedGesture || c.sawSelEndOk || index != c.dropIndex);
    // The flags are reset before the handler runs, so whatever it does starts from a fresh
    // gesture. Example: a list opened at item 2 reports a change and closes at 2 again without
    // CBN_SELENDOK, and nothing is picked; closing at 3 is a pick. With the list closed, an arrow
    // key's change is a pick by itself.
    c.sawSelChange = c.sawSelEndOk = c.droppedGesture = false;
    if (!picked || index < 0)
        return;
    auto& box = static_cast<ComboBox&>(*c.owner);
    if (box.OnChange)
        box.OnChange();
}

// Declared early because the form and panel procedures use it, while its body needs ButtonHooks.
// It returns true when it has handled the message and set result.
bool ContainerMessage(HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& result);

LRESULT CALLBACK FormProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Native* n = NativeOf(h);
    if (!n)
        return DefWindowProcW(h, m, w, l);
    LRESULT result = 0;
    if (ContainerMessage(h, m, w, l, result))
        return result;
    switch (m) {
    case WM_CLOSE:
        CloseForm(*n);
        return 0;
    case WM_ACTIVATE:
        // The focus is saved when the form is deactivated, and only if it is on a control of this
        // very form. On activation it is given back, except when the high word says that the form
        // is minimised.
        if (LOWORD(w) == WA_INACTIVE) {
            Native* focus = FocusedNative();
            if (focus && focus != n && focus->form == n)
                n->formState->lastFocus = focus;
        } else if (!HIWORD(w)) {
            RestoreFocus(*n);
        }
        // Returning here keeps the default handling from putting the focus on the form's own
        // window after it has just been given to a control.
        return 0;
    case WM_SETFOCUS:
        // The form's window itself received the focus; it is passed on to a control. If none takes
        // it, it stays here, so the fallback of RestoreFocus is not needed.
        if (n->formState->lastFocus && IsFocusable(n->formState->lastFocus))
            FocusControl(n->formState->lastFocus);
        else
            MoveFocus(*n, nullptr, false);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK PanelProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Native* n = NativeOf(h);
    if (!n)
        return DefWindowProcW(h, m, w, l);
    LRESULT result = 0;
    if (ContainerMessage(h, m, w, l, result))
        return result;
    // The surface has already been filled by the WM_ERASEBKGND branch of ContainerMessage, so the
    // bevels are all that remains to be drawn.
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        PaintBevels(*n, dc);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK LabelProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Native* n = NativeOf(h);
    if (n && m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // The label and image classes share this procedure; the kind decides what is drawn.
        if (n->kind == Kind::Image)
            PaintPicture(*n, dc);
        else
            PaintLabel(*n, dc);
        EndPaint(h, &ps);
        return 0;
    }
    if (n && m == WM_ERASEBKGND)
        return 1; // painting covers the whole control
    return DefWindowProcW(h, m, w, l);
}

void FireMouseUp(Native& n, MouseButton button)
{
    auto& box = static_cast<CheckBox&>(*n.owner);
    if (box.OnMouseUp)
        box.OnMouseUp(button);
}

// Every release of a mouse button pressed on the box reaches it (the box holds the capture), and runs the
// handler after the system's own handling, which toggles the box on a left click.
LRESULT CALLBACK CheckBoxProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Native* n = NativeOf(h);
    if (n) {
        constexpr unsigned LeftBit = 1, RightBit = 2, MiddleBit = 4;
        auto release = [&](unsigned bit, MouseButton button, bool systemHandles) {
            // The bit is read and cleared before the system's handling, because that gives up the
            // capture, and the WM_CAPTURECHANGED that follows clears pressedButtons. A release
            // whose press was not seen on the box runs no handler.
            const bool pressed = (n->pressedButtons & bit) != 0;
            n->pressedButtons &= ~bit;
            LRESULT r = 0;
            // The left button goes to the system, which toggles the box and manages the capture
            // itself. For the others the capture set at the press is given back here once no
            // button is held.
            if (systemHandles)
                r = CallWindowProcW(ButtonBaseProc, h, m, w, l);
            else if (n->pressedButtons == 0 && GetCapture() == h)
                ReleaseCapture();
            if (pressed)
                FireMouseUp(*n, button);
            return r;
        };
        switch (m) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            n->pressedButtons |= LeftBit;
            return CallWindowProcW(ButtonBaseProc, h, m, w, l);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            // The system's button does not take the capture for these buttons, so it is taken
            // here; otherwise a release outside the box would go to another window. Double clicks
            // count as presses, as they replace the second button-down message.
            n->pressedButtons |= (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) ? RightBit : MiddleBit;
            SetCapture(h);
            return 0;
        case WM_LBUTTONUP:
            return release(LeftBit, MouseButton::Left, true);
        case WM_RBUTTONUP:
            return release(RightBit, MouseButton::Right, false);
        case WM_MBUTTONUP:
            return release(MiddleBit, MouseButton::Middle, false);
        case WM_CAPTURECHANGED:
            // The message names the window that gains the capture. When a second button is
            // pressed, SetCapture can name the box itself, and then the presses already noted must
            // stay.
            if (reinterpret_cast<HWND>(l) != h)
                n->pressedButtons = 0; // the press was taken away: no release follows
            break;
        default:
            break;
        }
    }
    return CallWindowProcW(ButtonBaseProc, h, m, w, l);
}

bool ClipboardText(HWND owner, String& text)
{
    if (!OpenClipboard(owner))
        return false;
    bool got = false;
    // The handle belongs to the clipboard: it is locked to be copied and not freed. The clipboard
    // itself must be closed on each path after it was opened, or other programs could not use it.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = FromWide(p, std::wcslen(p));
            got = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return got;
}

void ReplaceSelection(HWND h, const String& text)
{
    const std::wstring w = WithCrLf(text);
    // TRUE makes the replacement undoable. With nothing selected the text goes in at the caret.
    SendMessageW(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w.c_str()));
}

// What a key types, as the memo's key hook sees it: characters, tab and Enter; not the editing keys
// (backspace) nor the control characters of Ctrl combinations.
bool IsTyped(wchar_t c) { return (c >= 0x20 && c != 0x7F) || c == L'\r' || c == L'\n' || c == L'\t'; }

LRESULT CALLBACK MemoProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Native* n = NativeOf(h);
    if (n) {
        auto& memo = static_cast<Memo&>(*n->owner);
        switch (m) {
        case WM_CHAR: {
            // Without a handler, or when the memo is read-only, the key goes straight to the
            // edit's own procedure.
            if (!memo.OnKeyPress || n->readOnly)
                break;
            const auto c = static_cast<wchar_t>(w);
            String typed;
            // A character beyond 16 bits arrives as two WM_CHAR messages. The first half is held
            // back so that the handler sees the whole character in one call.
            if (c >= 0xD800 && c <= 0xDBFF) {
                n->highSurrogate = c; // the pair's second half follows
                return 0;
            }
            if (c >= 0xDC00 && c <= 0xDFFF) {
                // A second half without a first one is left to the system.
                if (!n->highSurrogate)
                    break;
                typed = {static_cast<char16_t>(n->highSurrogate), static_cast<char16_t>(c)};
                n->highSurrogate = 0;
            } else {
                n->highSurrogate = 0;
                if (!IsTyped(c))
                    break;
                typed = String(1, static_cast<char16_t>(c));
            }
            // The copy shows whether the handler changed the text, which decides who inserts it.
            // Unchanged single characters go on to the edit's own procedure; changed text is
            // inserted here and the key is swallowed. An empty string or the escape character
            // swallows it without inserting.
            const String before = typed;
            memo.OnKeyPress(typed);
            if (typed != before) {
                if (!typed.empty() && typed != u"\x1b")
                    ReplaceSelection(h, typed);
                return 0;
            }
            // The first half of the pair was never passed on, so the edit cannot insert the
            // character itself: the pair goes in here as a whole.
            if (before.size() == 2) {
                ReplaceSelection(h, before);
                return 0;
            }
            break;
        }
        case WM_PASTE: {
            if (n->readOnly)
                return 0;
            String text;
            if (!ClipboardText(h, text))
                return 0;
            // The clipboard's line breaks are CR LF; the layer's are line feeds.
            for (std::size_t at = text.find(u"\r\n"); at != String::npos; at = text.find(u"\r\n", at))
                text.erase(at, 1);
            // The handler sees the text before it is inserted, and the test below is made on what
            // it leaves: with an empty string nothing is replaced and the selection stays.
            if (memo.OnPaste)
                memo.OnPaste(text);
            if (!text.empty())
                ReplaceSelection(h, text);
            return 0;
        }
        case WM_KEYDOWN:
            // Shift+Insert pastes too; send it the way Ctrl+V does, through WM_PASTE.
            if (w == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
                // Goes through the branch above, so that both ways of pasting run the same
                // handler.
                SendMessageW(h, WM_PASTE, 0, 0);
                return 0;
            }
            break;
        default:
            break;
        }
    }
    return CallWindowProcW(EditBaseProc, h, m, w, l);
}

void RegisterClasses()
{
    static bool registered = false;
    if (registered)
        return;
    // The classes are registered once for the process; forms, children and Application each call
    // this before they need them.
    registered = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));

    wc.lpfnWndProc = FormProc;
    wc.lpszClassName = FormClass;
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    RegisterClassExW(&wc);
    // The one structure is reused from class to class, so what belongs to the form alone is reset,
    // and the redraw styles set next apply to the panel, label and image classes. They repaint
    // fully on a change of size, which centred text and bevels need.
    wc.hIcon = nullptr;

    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PanelProc;
    wc.lpszClassName = PanelClass;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = LabelProc;
    wc.lpszClassName = LabelClass;
    RegisterClassExW(&wc);
    wc.lpszClassName = ImageClass;
    RegisterClassExW(&wc);
}

void EnsureGdiplus()
{
    static bool started = false;
    if (started)
        return;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // Remains false after a failure, so the next picture tries again.
    started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
}

// Ties window and Native together in both directions. The order of these calls for the children of
// a form is the creation order that FocusChain starts from.
void Attach(Native& n, HWND h)
{
    n.hwnd = h;
    SetPropW(h, NativeProperty, &n);
    if (n.kind != Kind::Form)
        n.form->formState->controls.push_back(&n);
}

void Subclass(Native& n, WNDPROC proc, WNDPROC& base)
{
    auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(n.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    // The first window's previous procedure is the system's own for the class, and later windows
    // of that class have the same one. Keeping the first lets one variable serve them all.
    if (!base)
        base = old;
}

// Numbers from 1001 upwards, so that children differ in the id that WM_COMMAND carries. The
// program finds controls by window handle, not by id.
int NextControlId()
{
    static int id = 1000;
    return ++id;
}

// A child window at the given place, above the siblings created before it.
HWND CreateChild(Native& n, const wchar_t* windowClass, DWORD style, DWORD exStyle, Rect r, const String& text = {})
{
    // The parent's window must exist already. Attach comes before the font is sent, since from
    // then on the window's messages can find the Native.
    RegisterClasses();
    const std::wstring caption = Wide(text);
    HWND h = CreateWindowExW(exStyle, windowClass, caption.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, r.Left, r.Top,
                             r.Width, r.Height, n.parent->hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())), Instance(), nullptr);
    Attach(n, h);
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The window starts with the inherited font; labels and pictures look theirs up when they
    // paint.
    if (IsStandardControl(n.kind))
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(&n)), FALSE);
    return h;
}

std::unique_ptr<Native> NewNative(Kind kind, Control& parent)
{
    return std::make_unique<Native>(kind, &parent.native());
}

std::unique_ptr<Native> MakeWindow(Kind kind, Control& parent, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                                   Rect r, const String& text = {})
{
    // The window is made on the heap object, whose address stays the same when the pointer is
    // passed on to Control. The window property keeps that address.
    auto n = NewNative(kind, parent);
    CreateChild(*n, windowClass, style | WS_VISIBLE, exStyle, r, text);
    return n;
}

// Built from the fields in Native, so they have to be set before the window is created or made
// anew. ES_WANTRETURN lets Enter start a new line.
DWORD MemoStyle(const Native& n)
{
    return WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
           (n.centred ? ES_CENTER : ES_LEFT) | (n.verticalScrollBar ? WS_VSCROLL : 0) | (n.readOnly ? ES_READONLY : 0);
}

// A multi-line edit takes its alignment and its scroll bar at creation: the memo's window is made anew,
// in the same place, with the same text and state.
void RecreateMemo(Native& n)
{
    HWND old = n.hwnd;
    // Visibility, the disabled state and the tab stop live in the old window's style alone and
    // would be lost with it.
    const DWORD kept = static_cast<DWORD>(GetWindowLongPtrW(old, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP);
    RECT r;
    GetWindowRect(old, &r);
    // GetWindowRect answers in screen coordinates, while a child is created in those of its
    // parent's client area.
    MapWindowPoints(HWND_DESKTOP, n.parent->hwnd, reinterpret_cast<POINT*>(&r), 2);
    const std::wstring text = Wide(WindowText(old));
    const bool hadFocus = GetFocus() == old;
    HWND h = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(), MemoStyle(n) | kept, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, n.parent->hwnd,
                             reinterpret_cast<HMENU>(GetWindowLongPtrW(old, GWLP_ID)), Instance(), nullptr);
    // Puts the new window directly behind the old one, so that it has the same place among its
    // siblings once the old one is gone.
    SetWindowPos(h, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(&n)), FALSE);
    // The property goes first: messages sent by DestroyWindow then pass through MemoProc to the
    // system without touching the Native, which now belongs to the new window. The Native itself
    // stays, and with it the form's lists and tab pairs.
    RemovePropW(old, NativeProperty);
    DestroyWindow(old);
    n.hwnd = h;
    SetPropW(h, NativeProperty, &n);
    Subclass(n, MemoProc, EditBaseProc);
    // The focus was asked for before the old window was destroyed, as its destruction takes the
    // focus away.
    if (hadFocus)
        ::SetFocus(h);
}

// Windows of this thread that a modal form blocks while it runs.
std::vector<HWND> DisableOtherWindows(HWND self)
{
    struct Search {
        HWND self;
        std::vector<HWND> found;
    } search{self, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            // Only windows that are enabled now are collected. With one modal form opened from
            // another, the windows disabled by the first are not in the second's list, so closing
            // the second leaves them blocked.
            if (w != s->self && IsWindowVisible(w) && IsWindowEnabled(w))
                s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Disabling waits until the enumeration is over, since EnableWindow sends messages that run
    // window procedures.
    for (HWND w : search.found)
        EnableWindow(w, FALSE);
    return search.found;
}

void CentreOnScreen(HWND h)
{
    RECT frame, area;
    GetWindowRect(h, &frame);
    // The work area leaves out the task bar. A frame 400 high in an area from 0 to 1040 is placed
    // at (1040 - 400) / 2 = 320.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int w = frame.right - frame.left;
    const int hgt = frame.bottom - frame.top;
    SetWindowPos(h, nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - hgt) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A fixed border around the client area of the form's size.
void ApplyFrame(Native& n)
{
    const FormState& fs = *n.formState;
    // The style is written as a whole, so the visible and disabled bits are carried over from the
    // window; otherwise a change of border would upset its state. The client size is 0 by 0 until
    // SetClientSize has been called.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN |
                        (fs.dialogBorder ? 0 : WS_MINIMIZEBOX) |
                        (static_cast<DWORD>(GetWindowLongPtrW(n.hwnd, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED));
    const DWORD exStyle = fs.dialogBorder ? WS_EX_DLGMODALFRAME : 0;
    SetWindowLongPtrW(n.hwnd, GWL_STYLE, style);
    SetWindowLongPtrW(n.hwnd, GWL_EXSTYLE, exStyle);
    RECT r{0, 0, fs.clientWidth, fs.clientHeight};
    // Grows the client rectangle to that of the window; left and top become negative, so the size
    // is taken as a difference.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    // SWP_FRAMECHANGED makes the system apply the styles just written.
    SetWindowPos(n.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Where the system's frame differs from what it reported, correct by the difference.
    RECT client;
    GetClientRect(n.hwnd, &client);
    // If the client area came out 4 pixels too low, dh is 4 and the window is made 4 higher.
    const int dw = fs.clientWidth - client.right;
    const int dh = fs.clientHeight - client.bottom;
    if (dw || dh)
        SetWindowPos(n.hwnd, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The keys the forms handle themselves: Tab moves the focus, Enter presses the focused or the default
// button, Escape closes nothing.
bool HandleFormKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    // The message may be for any window inside the form, so the form is found from the top-level
    // ancestor. Windows that are not forms keep their keys.
    Native* form = NativeOf(GetAncestor(msg.hwnd, GA_ROOT));
    if (!form || form->kind != Kind::Form)
        return false;
    Native* focus = FocusedNative();
    // A focused control of another form plays no part in this form's keys.
    if (focus && focus->form != form)
        focus = nullptr;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool droppedList =
        focus && focus->kind == Kind::ComboBox && SendMessageW(focus->hwnd, CB_GETDROPPEDSTATE, 0, 0);
    switch (msg.wParam) {
    case VK_TAB:
        if (control || alt)
            return false;
        // From the form's own window the search begins at the start of the chain, or at its end
        // with Shift.
        MoveFocus(*form, focus == form ? nullptr : focus, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_RETURN: {
        // An open list needs Enter for itself, to take the marked item.
        if (alt || droppedList)
            return false;
        if (focus && focus->kind == Kind::Memo && !focus->readOnly)
            return false; // the memo sees Enter as a typed character
        Native* button = nullptr;
        if (focus && focus->kind == Kind::Button)
            button = focus;
        else if (form->formState->defaultButton)
            button = form->formState->defaultButton;
        // The click is sent to the button's parent just as the system would send it, so keyboard
        // and mouse meet in ContainerMessage. Enter is used up even when there is no button to
        // press.
        if (button && IsFocusable(button))
            SendMessageW(GetParent(button->hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button->hwnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button->hwnd));
        return true;
    }
    case VK_ESCAPE:
        // With the list open, Escape goes through to close it; otherwise it is swallowed.
        return !droppedList;
    default:
        return false;
    }
}

void Dispatch(MSG& msg)
{
    // Comes before TranslateMessage, so a key that was handled produces no WM_CHAR. Both message
    // loops, the program's and the modal one, go through here.
    if (HandleFormKey(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

} // namespace

// What pressing a button does: its result goes to its form, its handler runs, then a modal form with a
// result closes.
struct ButtonHooks {
    static void Clicked(Button& b)
    {
        Native& form = *b.native().form;
        FormState& fs = *form.formState;
        // Set before the handler runs, so that the handler can overrule it: SetModalResult with
        // None keeps the form open.
        if (b.result_ != ModalResult::None)
            fs.result = b.result_;
        if (b.OnClick)
            b.OnClick();
        // The handler may already have closed the form. The visibility test keeps a form that is
        // hidden by then from being closed twice, which for the main form would post a second quit
        // message.
        if (b.result_ != ModalResult::None && fs.result != ModalResult::None && IsWindowVisible(form.hwnd))
            CloseForm(form);
    }
};

namespace {

bool ContainerMessage(HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (m) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(h, &client);
        // A container without a background of its own is filled with that of its nearest parent.
        FillRect(reinterpret_cast<HDC>(w), &client, EffectiveBrush(NativeOf(h)));
        result = 1;
        return true;
    }
    case WM_COMMAND: {
        // For a notification the parameter is the control's window. Menu commands carry none and
        // are left to the default handling.
        Native* c = NativeOf(reinterpret_cast<HWND>(l));
        if (!c || !l)
            return false;
        if (c->kind == Kind::Button && HIWORD(w) == BN_CLICKED) {
            ButtonHooks::Clicked(static_cast<Button&>(*c->owner));
            result = 0;
            return true;
        }
        if (c->kind == Kind::ComboBox) {
            ComboNotification(*c, HIWORD(w), h);
            result = 0;
            return true;
        }
        return false;
    }
    case ComboSettledMessage: {
        Native* c = NativeOf(reinterpret_cast<HWND>(l));
        if (c && c->kind == Kind::ComboBox)
            ComboSettled(*c);
        result = 0;
        return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
        Native* c = NativeOf(reinterpret_cast<HWND>(l));
        HBRUSH brush = c ? ControlColours(*c, reinterpret_cast<HDC>(w)) : nullptr;
        // Null means that the control leaves its colours to the system, so the message has to
        // reach the default handling.
        if (!brush)
            return false;
        result = reinterpret_cast<LRESULT>(brush);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// A form has no parent and is its own form; other controls take the form of their parent, so it is
// known at any depth.
Control::Native::Native(Kind k, Native* parentNative)
    : kind(k), parent(parentNative), form(parentNative ? parentNative->form : this)
{
    if (k == Kind::Form)
        formState = std::make_unique<FormState>();
}

Control::Native::~Native()
{
    // The control is taken out of the form's lists and pointers, which would otherwise lead to a
    // dead object. The form must still be alive at this point.
    if (form != this && form && form->formState) {
        FormState& fs = *form->formState;
        fs.controls.erase(std::remove(fs.controls.begin(), fs.controls.end(), this), fs.controls.end());
        fs.tabPairs.erase(std::remove_if(fs.tabPairs.begin(), fs.tabPairs.end(),
                                         [this](const auto& p) { return p.first == this || p.second == this; }),
                          fs.tabPairs.end());
        if (fs.lastFocus == this)
            fs.lastFocus = nullptr;
        if (fs.defaultButton == this)
            fs.defaultButton = nullptr;
    }
    // Destroying a parent window destroys its children too, so the window may be gone already.
    if (hwnd && IsWindow(hwnd)) {
        RemovePropW(hwnd, NativeProperty);
        if (list && IsWindow(list))
            RemovePropW(list, NativeProperty);
        DestroyWindow(hwnd);
    }
    // Font and brush go after the window, which may use them up to its end.
    if (font)
        DeleteObject(font);
    if (brush)
        DeleteObject(brush);
}

Color SystemHighlight3D()
{
    const COLORREF c = GetSysColor(COLOR_3DHILIGHT);
    // The reverse of ToColorRef: red goes back to the high byte.
    return (Color(GetRValue(c)) << 16) | (Color(GetGValue(c)) << 8) | Color(GetBValue(c));
}

// Control

Control::Control(std::string name, std::unique_ptr<Native> native) : name_(std::move(name)), native_(std::move(native))
{
    // The window exists before this line, but its procedures reach the owner through the Native.
    // Code that creates the window must not depend on owner.
    native_->owner = this;
}
Control::~Control() = default;

// Reads the control's own style bit, so a control on a hidden panel or form still counts as
// visible.
bool Control::Visible() const { return (GetWindowLongPtrW(native_->hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::SetVisible(bool visible)
{
    Native& n = *native_;
    if (n.kind == Kind::Form) {
        // Showing a form goes through Show, with its placement and handler. Hiding a modal one
        // ends its loop, which then hides it. Hiding another form this way does not end the
        // program, even for the main form; CloseForm does that.
        if (visible)
            static_cast<Form*>(this)->Show();
        else if (n.formState->modal)
            n.formState->modalDone = true;
        else
            ShowWindow(n.hwnd, SW_HIDE);
        return;
    }
    // Asked before the window is hidden. The focus then moves on along the chain from this
    // control, or to the form if no other control takes it.
    const bool hadFocus = ContainsFocus(n.hwnd);
    ShowWindow(n.hwnd, visible ? SW_SHOWNA : SW_HIDE);
    if (!visible && hadFocus && !MoveFocus(*n.form, &n, false))
        ::SetFocus(n.form->hwnd);
}

bool Control::Enabled() const
{
    // Uses the stored flags, not the window's state, so a form blocked for a while by a modal one
    // still counts as enabled. A disabled parent makes its children count as disabled.
    for (const Native* n = native_.get(); n; n = n->parent)
        if (!n->enabled)
            return false;
    return true;
}

void Control::SetEnabled(bool enabled)
{
    Native& n = *native_;
    n.enabled = enabled;
    const bool hadFocus = n.kind != Kind::Form && ContainsFocus(n.hwnd);
    EnableWindow(n.hwnd, enabled);
    if (!enabled && hadFocus && !MoveFocus(*n.form, &n, false))
        ::SetFocus(n.form->hwnd);
    // A label is painted here and shows its state by colour, so it needs a repaint of its own.
    if (n.kind == Kind::Label)
        InvalidateRect(n.hwnd, nullptr, TRUE);
}

Rect Control::Bounds() const
{
    HWND h = native_->hwnd;
    // For a form the result is its client area, with the origin in screen coordinates; for other
    // controls it is the window's rectangle in the parent's client area.
    if (native_->kind == Kind::Form) {
        RECT client;
        GetClientRect(h, &client);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        return {origin.x, origin.y, client.right, client.bottom};
    }
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetFont(const Font& font)
{
    Native& n = *native_;
    const std::wstring family = Wide(font.Family);
    // A negative height asks for the size of the characters themselves, without the extra leading
    // of the line.
    HFONT created = CreateFontW(-font.PixelHeight, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic, FALSE, FALSE,
                                RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, family.c_str());
    if (!created)
        return;
    HFONT old = n.font;
    n.font = created;
    // The windows switch to the new font first, and the old one is deleted at the end, when none
    // of them holds it any more.
    ApplyFont(n);
    AutoSizeLabel(n);
    // Controls inside that have no font of their own take this one.
    if (n.form->formState)
        for (Native* c : n.form->formState->controls)
            if (c != &n && !c->font && IsDescendant(c, &n)) {
                ApplyFont(*c);
                AutoSizeLabel(*c);
            }
    if (old)
        DeleteObject(old);
}

void Control::SetTextColor(Color color)
{
    Native& n = *native_;
    n.hasTextColor = true;
    n.textColor = ToColorRef(color);
    Repaint(n);
}

void Control::SetBackground(Color color)
{
    Native& n = *native_;
    n.hasBackground = true;
    n.background = ToColorRef(color);
    // The old brush is freed before its handle is overwritten, and the repaint comes last so that
    // it uses the new one.
    if (n.brush)
        DeleteObject(n.brush);
    n.brush = CreateSolidBrush(n.background);
    Repaint(n);
}

void Control::SetTabStop(bool tabStop)
{
    HWND h = native_->hwnd;
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    style = tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(h, GWL_STYLE, style);
}

void Control::SetFocus()
{
    Native& n = *native_;
    if (n.kind == Kind::Form) {
        SetForegroundWindow(n.hwnd);
        return;
    }
    // On a form that is not shown yet the choice is just remembered; Show gives the control the
    // focus through RestoreFocus.
    n.form->formState->lastFocus = &n;
    if (IsWindowVisible(n.form->hwnd))
        FocusControl(&n);
}

bool Control::Focused() const { return GetFocus() == native_->hwnd; }

// Form

namespace {
std::unique_ptr<Native> MakeForm()
{
    // Needed here because a form can be the first window created. The size passed below is
    // provisional; SetClientSize sets the real one.
    RegisterClasses();
    auto n = std::make_unique<Native>(Kind::Form, nullptr);
    HWND h =
        CreateWindowExW(0, FormClass, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, 320, 240, nullptr, nullptr, Instance(), nullptr);
    Attach(*n, h);
    return n;
}
} // namespace

// With a background set on the form, the search of EffectiveBackground ends here at the latest for
// the controls inside.
Form::Form(std::string name) : Control(std::move(name), MakeForm()) { SetBackground(colors::White); }
Form::~Form() = default;

String Form::Caption() const { return WindowText(native().hwnd); }
void Form::SetCaption(const String& caption) { SetWindowTextW(native().hwnd, Wide(caption).c_str()); }

void Form::SetClientSize(int width, int height)
{
    FormState& fs = *native().formState;
    fs.clientWidth = width;
    fs.clientHeight = height;
    ApplyFrame(native());
}

void Form::SetDialogBorder(bool dialog)
{
    native().formState->dialogBorder = dialog;
    ApplyFrame(native());
}

void Form::SetTabOrder(const std::vector<Control*>& order)
{
    FormState& fs = *native().formState;
    // The list {A, B, C} adds the pairs (A, B) and (B, C). Pairs are added to those from earlier
    // calls and applied in that order by FocusChain. The pointers must not be null.
    for (std::size_t i = 1; i < order.size(); ++i)
        fs.tabPairs.emplace_back(&order[i - 1]->native(), &order[i]->native());
}

void Form::Show()
{
    Native& n = native();
    // A form already on the screen is just brought forward: its result stays and OnShow does not
    // run again.
    if (IsWindowVisible(n.hwnd)) {
        SetForegroundWindow(n.hwnd);
        return;
    }
    // Reset before OnShow, so that a result left from the last showing does not count and the
    // handler starts with None.
    n.formState->result = ModalResult::None;
    CentreOnScreen(n.hwnd);
    if (OnShow)
        OnShow();
    ShowWindow(n.hwnd, SW_SHOW);
    SetForegroundWindow(n.hwnd);
    // Activation may have placed the focus on a control already; it is restored only if it is
    // elsewhere or on the form's bare window.
    if (!ContainsFocus(n.hwnd) || GetFocus() == n.hwnd)
        RestoreFocus(n);
    UpdateWindow(n.hwnd);
}

ModalResult Form::ShowModal()
{
    Native& n = native();
    FormState& fs = *n.formState;
    HWND owner = GetActiveWindow();
    // A form cannot own itself, and a hidden owner would be of no use for going back.
    if (owner == n.hwnd || (owner && !IsWindowVisible(owner)))
        owner = nullptr;
    SetWindowLongPtrW(n.hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // Done before the form is shown, so that no other window takes input in between. The list is
    // kept for enabling exactly these windows again.
    const std::vector<HWND> disabled = DisableOtherWindows(n.hwnd);
    // Must be set before Show, because OnShow may already close the form; CloseForm then sets
    // modalDone and the loop below does not start.
    fs.modal = true;
    fs.modalDone = false;
    Show();
    MSG msg;
    while (!fs.modalDone) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT was taken by this loop, but the outer one has to end too, so it is posted
            // again with the same exit code.
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            break;
        }
        if (got < 0)
            break;
        Dispatch(msg);
    }
    fs.modal = false;
    fs.modalDone = false;
    // The others come back before the form goes, so that the one that showed it is activated again.
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    ShowWindow(n.hwnd, SW_HIDE);
    if (owner && IsWindow(owner) && IsWindowVisible(owner))
        SetActiveWindow(owner);
    // A form closed without a result, for instance from its title bar, counts as cancelled.
    return fs.result == ModalResult::None ? ModalResult::Cancel : fs.result;
}

void Form::SetModalResult(ModalResult result)
{
    Native& n = native();
    n.formState->result = result;
    // None just resets the result; another value also closes a form that is on the screen.
    if (result != ModalResult::None && IsWindowVisible(n.hwnd))
        CloseForm(n);
}

ModalResult Form::GetModalResult() const { return native().formState->result; }
// Takes the same way as the title bar's close button, through FormProc to CloseForm.
void Form::Close() { SendMessageW(native().hwnd, WM_CLOSE, 0, 0); }
void Form::MakeMainForm() { native().formState->isMain = true; }

// Panel

Panel::Panel(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), MakeWindow(Kind::Panel, parent, PanelClass, WS_CLIPCHILDREN, 0, bounds))
{
}

void Panel::DockTo(Dock dock, int height)
{
    HWND h = native().hwnd;
    RECT parent;
    GetClientRect(GetParent(h), &parent);
    // The client area starts at 0, so right and bottom are its width and height. The place is
    // worked out once, from the parent's present size; it does not follow later changes.
    if (dock == Dock::Top)
        SetWindowPos(h, nullptr, 0, 0, parent.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    else if (dock == Dock::Bottom)
        SetWindowPos(h, nullptr, 0, parent.bottom - height, parent.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Panel::SetBevels(Bevel inner, Bevel outer)
{
    native().inner = inner;
    native().outer = outer;
    InvalidateRect(native().hwnd, nullptr, TRUE);
}

// Label

Label::Label(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), MakeWindow(Kind::Label, parent, LabelClass, 0, 0, bounds))
{
    // Set before the caption, because SetCaption measures the text only if the flag is on.
    native().autoSize = bounds.Width == 0 && bounds.Height == 0;
    SetCaption(caption);
}

// Returns the stored text, since the window's copy has its line breaks turned into CR LF.
String Label::Caption() const { return native().text; }

void Label::SetCaption(const String& caption)
{
    Native& n = native();
    n.text = caption;
    SetWindowTextW(n.hwnd, WithCrLf(caption).c_str());
    AutoSizeLabel(n);
    InvalidateRect(n.hwnd, nullptr, TRUE);
}

void Label::SetAlignment(HAlign align, bool verticalCentre)
{
    native().align = align;
    native().verticalCentre = verticalCentre;
    InvalidateRect(native().hwnd, nullptr, TRUE);
}

void Label::SetWordWrap(bool wrap)
{
    native().wordWrap = wrap;
    InvalidateRect(native().hwnd, nullptr, TRUE);
}

void Label::FillParent()
{
    Native& n = native();
    RECT parent;
    GetClientRect(n.parent->hwnd, &parent);
    // Inside a panel with both bevels the frame is 2, so a panel of 300 by 40 gives a label at (2,
    // 2) of 296 by 36, and the bevels stay visible.
    const int frame = n.parent->kind == Kind::Panel ? BevelDepth(*n.parent) : 0;
    SetWindowPos(n.hwnd, nullptr, frame, frame, parent.right - 2 * frame, parent.bottom - 2 * frame,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Image

Image::Image(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), MakeWindow(Kind::Image, parent, ImageClass, 0, 0, bounds))
{
    // A picture is a backdrop: the controls beside it that it overlaps stay in front of it.
    SetWindowPos(native().hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Image::SetPicture(const unsigned char* data, std::size_t size)
{
    Native& n = native();
    // The old picture goes first, so data that cannot be decoded leaves the control empty. GDI+
    // has to be started before the first bitmap is made.
    n.picture.reset();
    EnsureGdiplus();
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (stream) {
        // The decoded picture is copied so that it no longer needs the stream.
        std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
        // Sizes of zero are refused here, because PaintPicture divides by width and height.
        if (decoded && decoded->GetLastStatus() == Gdiplus::Ok && decoded->GetWidth() > 0 && decoded->GetHeight() > 0) {
            auto copy = std::make_unique<Gdiplus::Bitmap>(
                static_cast<INT>(decoded->GetWidth()), static_cast<INT>(decoded->GetHeight()), PixelFormat32bppPARGB);
            if (copy->GetLastStatus() == Gdiplus::Ok) {
                Gdiplus::Graphics g(copy.get());
                g.DrawImage(decoded.get(), 0, 0, static_cast<INT>(decoded->GetWidth()),
                            static_cast<INT>(decoded->GetHeight()));
                n.picture = std::move(copy);
            }
        }
        // The decoded bitmap reads from the stream, so it is destroyed before the stream is
        // released.
        decoded.reset();
        stream->Release();
    }
    InvalidateRect(n.hwnd, nullptr, TRUE);
}

bool Image::HasPicture() const { return native().picture != nullptr; }

// Button

Button::Button(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name),
              MakeWindow(Kind::Button, parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, bounds, caption))
{
}

String Button::Caption() const { return WindowText(native().hwnd); }
void Button::SetCaption(const String& caption) { SetWindowTextW(native().hwnd, Wide(caption).c_str()); }

void Button::SetDefault(bool isDefault)
{
    Native& n = native();
    FormState& fs = *n.form->formState;
    if (isDefault) {
        // A form has one default button, so the previous one loses its thick border. The pointer
        // is what HandleFormKey uses for Enter; the style is just its look.
        if (fs.defaultButton && fs.defaultButton != &n)
            SendMessageW(fs.defaultButton->hwnd, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        fs.defaultButton = &n;
    } else if (fs.defaultButton == &n) {
        fs.defaultButton = nullptr;
    }
    SendMessageW(n.hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void Button::SetModalResult(ModalResult result) { result_ = result; }

// CheckBox

namespace {
std::unique_ptr<Native> MakeCheckBox(Control& parent, Rect bounds)
{
    auto n = MakeWindow(Kind::CheckBox, parent, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, bounds);
    Subclass(*n, CheckBoxProc, ButtonBaseProc);
    return n;
}
} // namespace

CheckBox::CheckBox(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), MakeCheckBox(parent, bounds))
{
}

// The state is kept by the window alone and read from there.
bool CheckBox::Checked() const { return SendMessageW(native().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void CheckBox::SetChecked(bool checked)
{
    SendMessageW(native().hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ComboBox

namespace {
std::unique_ptr<Native> MakeCombo(Control& parent, Rect bounds)
{
    // The height given to a drop-down list box is that of its open list; the box's own follows its font.
    bounds.Height = DropDownHeight;
    auto n = MakeWindow(Kind::ComboBox, parent, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, bounds);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(n->hwnd, &info) && info.hwndList) {
        n->list = info.hwndList;
        // With the property on the list as well, NativeOf finds the combo box from the list's
        // handle, which is the one that comes with WM_CTLCOLORLISTBOX. The destructor removes
        // both.
        SetPropW(n->list, NativeProperty, n.get());
    }
    return n;
}

String ComboItem(HWND h, int index)
{
    const LRESULT length = SendMessageW(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list gives an error and so an empty string. Otherwise the buffer has
    // one element more for the terminating null.
    if (length == CB_ERR)
        return {};
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got =
        SendMessageW(h, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return got == CB_ERR ? String() : FromWide(buffer.data(), static_cast<std::size_t>(got));
}
} // namespace

ComboBox::ComboBox(Control& parent, std::string name, Rect bounds) : Control(std::move(name), MakeCombo(parent, bounds))
{
}

StringList ComboBox::Items() const
{
    StringList items;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        items.push_back(ComboItem(native().hwnd, i));
    return items;
}

int ComboBox::ItemCount() const
{
    const LRESULT count = SendMessageW(native().hwnd, CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : static_cast<int>(count);
}

void ComboBox::AddItem(const String& item)
{
    const std::wstring text = Wide(item);
    // The box is created without sorting, so the item goes to the end.
    SendMessageW(native().hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ComboBox::SetItems(const StringList& items)
{
    ClearItems();
    for (const auto& item : items)
        AddItem(item);
}

void ComboBox::ClearItems() { SendMessageW(native().hwnd, CB_RESETCONTENT, 0, 0); }

int ComboBox::ItemIndex() const
{
    const LRESULT index = SendMessageW(native().hwnd, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBox::SetItemIndex(int index)
{
    // An index out of range becomes -1, which clears the selection. The system sends no change
    // notification for CB_SETCURSEL, so OnChange does not run.
    const int valid = index >= 0 && index < ItemCount() ? index : -1;
    SendMessageW(native().hwnd, CB_SETCURSEL, static_cast<WPARAM>(valid), 0);
}

String ComboBox::Text() const
{
    const int index = ItemIndex();
    return index < 0 ? String() : ComboItem(native().hwnd, index);
}

// Memo

namespace {
std::unique_ptr<Native> MakeMemo(Control& parent, Rect bounds)
{
    // MemoStyle reads the Native, so that has to exist before the window's style can be worked
    // out; MakeWindow does both in one go.
    auto n = NewNative(Kind::Memo, parent);
    CreateChild(*n, L"EDIT", MemoStyle(*n) | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, bounds);
    Subclass(*n, MemoProc, EditBaseProc);
    return n;
}
} // namespace

Memo::Memo(Control& parent, std::string name, Rect bounds) : Control(std::move(name), MakeMemo(parent, bounds)) {}

String Memo::Text() const { return WithLf(WindowText(native().hwnd)); }

void Memo::SetText(const String& text)
{
    // "a\nb" has one line feed and counts as 2; empty text counts as 0, which lets the next
    // AddLine fill the first line.
    lineCountHint_ = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
    SetWindowTextW(native().hwnd, WithCrLf(text).c_str());
}

void Memo::AddLine(const String& line)
{
    lineCountHint_ += 1;
    HWND h = native().hwnd;
    // The count tells an empty memo from one whose first line is empty. After Clear, adding ""
    // gives count 1 and an empty window; adding "b" then gives count 2 and the text "\r\nb", with
    // the empty line kept.
    if (lineCountHint_ == 1 && GetWindowTextLengthW(h) == 0) {
        SetWindowTextW(h, WithCrLf(line).c_str());
        return;
    }
    // The window's text already has CR LF; WithCrLf takes each pair as one break, so the breaks
    // are not doubled.
    const std::wstring text = WithCrLf(WindowText(h) + u"\n" + line);
    SetWindowTextW(h, text.c_str());
}

void Memo::Clear()
{
    lineCountHint_ = 0;
    SetWindowTextW(native().hwnd, L"");
}

void Memo::SetReadOnly(bool readOnly)
{
    // Stored as well as sent: MemoProc and HandleFormKey look at it, and MemoStyle needs it when
    // the window is made anew.
    native().readOnly = readOnly;
    SendMessageW(native().hwnd, EM_SETREADONLY, readOnly, 0);
}

void Memo::SetCentredLines(bool centred)
{
    // Without a change the window is kept, which spares the cost of making it anew.
    if (native().centred == centred)
        return;
    native().centred = centred;
    RecreateMemo(native());
}

void Memo::SetScrollBars(bool vertical)
{
    if (native().verticalScrollBar == vertical)
        return;
    native().verticalScrollBar = vertical;
    RecreateMemo(native());
}

// Edit

Edit::Edit(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name),
              MakeWindow(Kind::Edit, parent, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds))
{
}

String Edit::Text() const { return WindowText(native().hwnd); }
void Edit::SetText(const String& text) { SetWindowTextW(native().hwnd, Wide(text).c_str()); }
void Edit::SetReadOnly(bool readOnly)
{
    native().readOnly = readOnly;
    SendMessageW(native().hwnd, EM_SETREADONLY, readOnly, 0);
}

// Application

Application::Application(int& argc, char** argv)
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    // The arguments are not used on this platform.
    RegisterClasses();
    ownsToolkit_ = true;
}

Application::~Application() { forms_.clear(); }

int Application::Run()
{
    if (forms_.empty())
        return 0;
    // The first form in the list is the one shown at the start.
    forms_.front()->Show();
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0)
        Dispatch(msg);
    // After WM_QUIT the result is the code it carried; a failure of GetMessageW gives 1.
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

// Message boxes

ModalResult MessageBox(Form& owner, const String& text, const String& caption, Buttons buttons)
{
    const int answer = MessageBoxW(owner.native().hwnd, WithCrLf(text).c_str(), Wide(caption).c_str(),
                                   buttons == Buttons::OkCancel ? MB_OKCANCEL : MB_OK);
    // Every answer other than OK counts as Cancel, including a box that could not be shown.
    return answer == IDOK ? ModalResult::Ok : ModalResult::Cancel;
}

void ShowErrorBox(const String& text)
{
    HWND owner = GetActiveWindow();
    // With no window to own the box, MB_TASKMODAL blocks the thread's top-level windows while it
    // is open.
    MessageBoxW(owner, WithCrLf(text).c_str(), Wide(ApplicationTitle()).c_str(),
                MB_OK | MB_ICONERROR | (owner ? 0u : static_cast<UINT>(MB_TASKMODAL)));
}

} // namespace ui
