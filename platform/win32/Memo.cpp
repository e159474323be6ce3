// Memos: multi-line edits whose key-press and paste hooks see the text before it is typed or pasted.
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <cwchar>

namespace ui {

namespace {

bool ClipboardText(HWND owner, String& text)
{
    if (!OpenClipboard(owner))
        return false;
    bool got = false;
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
    SendMessageW(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w.c_str()));
}

// What a key types, as the memo's key hook sees it: characters, tab and Enter; not the editing keys
// (backspace) nor the control characters of Ctrl combinations.
bool IsTyped(wchar_t c) { return (c >= 0x20 && c != 0x7F) || c == L'\r' || c == L'\n' || c == L'\t'; }

class MemoWindow final : public Control::Native {
public:
    MemoWindow(Memo& owner, Control& parent, Rect bounds) : Native(&parent.native()), owner_(owner)
    {
        CreateChild(L"EDIT", Style() | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, bounds);
        Subclass();
    }

    bool centred = false;
    bool readOnly = false;
    bool verticalScrollBar = false;

    bool SystemControl() const override { return true; }
    HBRUSH Colours(HDC dc) override { return FieldColours(*this, dc); }
    bool TakesEnter() const override { return !readOnly; } // the memo sees Enter as a typed character

    LRESULT Message(UINT m, WPARAM w, LPARAM l) override
    {
        switch (m) {
        case WM_CHAR:
            if (Typed(static_cast<wchar_t>(w)))
                return 0;
            break;
        case WM_PASTE:
            Paste();
            return 0;
        case WM_KEYDOWN:
            // Shift+Insert pastes too; send it the way Ctrl+V does, through WM_PASTE.
            if (w == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
                SendMessageW(hwnd, WM_PASTE, 0, 0);
                return 0;
            }
            break;
        default:
            break;
        }
        return Default(m, w, l);
    }

    // A multi-line edit takes its alignment and its scroll bar at creation: for another, the memo's window is
    // made anew, in the same place, with the same text and state.
    void Restyle(bool& style, bool value)
    {
        if (style == value)
            return;
        style = value;
        Recreate();
    }

private:
    void Recreate()
    {
        HWND old = hwnd;
        const DWORD kept =
            static_cast<DWORD>(GetWindowLongPtrW(old, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP);
        RECT r;
        GetWindowRect(old, &r);
        MapWindowPoints(HWND_DESKTOP, parent->hwnd, reinterpret_cast<POINT*>(&r), 2);
        const std::wstring text = Wide(WindowText(old));
        const bool hadFocus = GetFocus() == old;
        HWND h = Created(CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", text.c_str(), Style() | kept, r.left, r.top, r.right - r.left, r.bottom - r.top,
            parent->hwnd, reinterpret_cast<HMENU>(GetWindowLongPtrW(old, GWLP_ID)), Instance(), nullptr));
        SetWindowPos(h, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(this)), FALSE);
        Detach();
        DestroyWindow(old);
        Attach(h);
        Subclass();
        if (hadFocus)
            ::SetFocus(h);
    }

    DWORD Style() const
    {
        return WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
               (centred ? ES_CENTER : ES_LEFT) | (verticalScrollBar ? WS_VSCROLL : 0) | (readOnly ? ES_READONLY : 0);
    }

    // A typed character, as the key hook leaves it; true when the memo has typed it (or nothing) itself.
    bool Typed(wchar_t c)
    {
        if (!owner_.OnKeyPress || readOnly)
            return false;
        String typed;
        if (c >= 0xD800 && c <= 0xDBFF) {
            highSurrogate_ = c; // the pair's second half follows
            return true;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            if (!highSurrogate_)
                return false;
            typed = {static_cast<char16_t>(highSurrogate_), static_cast<char16_t>(c)};
            highSurrogate_ = 0;
        } else {
            highSurrogate_ = 0;
            if (!IsTyped(c))
                return false;
            typed = String(1, static_cast<char16_t>(c));
        }
        const String before = typed;
        owner_.OnKeyPress(typed);
        if (typed != before) {
            if (!typed.empty() && typed != u"\x1b")
                ReplaceSelection(hwnd, typed);
            return true;
        }
        if (before.size() == 2) {
            ReplaceSelection(hwnd, before);
            return true;
        }
        return false;
    }

    void Paste()
    {
        if (readOnly)
            return;
        String text;
        if (!ClipboardText(hwnd, text))
            return;
        // The clipboard's line breaks are CR LF; the layer's are line feeds.
        for (std::size_t at = text.find(u"\r\n"); at != String::npos; at = text.find(u"\r\n", at))
            text.erase(at, 1);
        if (owner_.OnPaste)
            owner_.OnPaste(text);
        if (!text.empty())
            ReplaceSelection(hwnd, text);
    }

    Memo& owner_;
    wchar_t highSurrogate_ = 0;
};

} // namespace

Memo::Memo(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<MemoWindow>(*this, parent, bounds))
{
}

String Memo::Text() const { return WithLf(WindowText(native().hwnd)); }

void Memo::SetText(const String& text)
{
    lineCountHint_ = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
    SetWindowTextW(native().hwnd, WithCrLf(text).c_str());
}

void Memo::AddLine(const String& line)
{
    lineCountHint_ += 1;
    HWND h = native().hwnd;
    if (lineCountHint_ == 1 && GetWindowTextLengthW(h) == 0) {
        SetWindowTextW(h, WithCrLf(line).c_str());
        return;
    }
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
    auto& memo = As<MemoWindow>(*this);
    memo.readOnly = readOnly;
    SendMessageW(memo.hwnd, EM_SETREADONLY, readOnly, 0);
}

void Memo::SetCentredLines(bool centred)
{
    auto& memo = As<MemoWindow>(*this);
    memo.Restyle(memo.centred, centred);
}

void Memo::SetScrollBars(bool vertical)
{
    auto& memo = As<MemoWindow>(*this);
    memo.Restyle(memo.verticalScrollBar, vertical);
}

} // namespace ui
