// Memos: multi-line edits whose key-press and paste hooks see the text before it is typed, pasted or committed by
// an input method, and that take no more of it than their maximum length.
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include <imm.h>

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

// Characters as the layer counts them: the edit's CR LF is one line break.
std::size_t LayerLength(const wchar_t* p, std::size_t n)
{
    std::size_t length = n;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (p[i] == L'\r' && p[i + 1] == L'\n')
            --length;
    return length;
}

// The longest beginning of the text that takes at most `room` characters, never ending between the two halves
// of a character outside the BMP.
String Fitted(const String& text, std::size_t room, bool& cut)
{
    std::size_t used = 0, keep = 0;
    while (keep < text.size()) {
        const bool next = keep + 1 < text.size();
        const bool pair = next && text[keep] >= 0xD800 && text[keep] <= 0xDBFF && text[keep + 1] >= 0xDC00 &&
                          text[keep + 1] <= 0xDFFF;
        const bool lineBreak = next && text[keep] == u'\r' && text[keep + 1] == u'\n';
        const std::size_t units = pair ? 2 : 1;
        if (used + units > room)
            break;
        used += units;
        keep += pair || lineBreak ? 2 : 1;
    }
    cut = keep < text.size();
    return cut ? text.substr(0, keep) : text;
}

// The text an input method has committed, as the memo's context holds it.
String CommittedText(HWND h)
{
    String text;
    if (HIMC context = ImmGetContext(h)) {
        const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
        if (bytes > 0) {
            std::wstring buffer(static_cast<std::size_t>(bytes) / sizeof(wchar_t), L'\0');
            const LONG got = ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer.data(), static_cast<DWORD>(bytes));
            if (got > 0)
                text = FromWide(buffer.data(), static_cast<std::size_t>(got) / sizeof(wchar_t));
        }
        ImmReleaseContext(h, context);
    }
    return text;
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
        LiftSystemLimit();
    }

    bool centred = false;
    bool readOnly = false;
    int lineCountHint = 0; // lines added since the memo was last emptied or set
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
        case WM_IME_CHAR:
            if (Committed(static_cast<wchar_t>(w)))
                return 0;
            break;
        case WM_IME_COMPOSITION:
            // The committed text is the memo's to insert; what is still being composed stays the edit's to show.
            if ((l & GCS_RESULTSTR) && !readOnly) {
                const String text = CommittedText(hwnd);
                const LRESULT r = Default(m, w, l & GCS_COMPSTR);
                Entered(text);
                return r;
            }
            break;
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
        LiftSystemLimit();
        if (hadFocus)
            ::SetFocus(h);
    }

    // The edit's own limit (30,000 characters unless told otherwise) would cut text silently: the memo's
    // maximum length is the only one.
    void LiftSystemLimit() { SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0); }

    // How many characters may replace the selection before the text reaches the maximum length.
    std::size_t Room() const
    {
        const std::size_t limit = owner_.MaxLength();
        if (limit == 0)
            return String::npos;
        const std::wstring text = Wide(WindowText(hwnd));
        DWORD start = 0, end = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
        end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
        const std::size_t kept = LayerLength(text.data(), start) + LayerLength(text.data() + end, text.size() - end);
        return kept < limit ? limit - kept : 0;
    }

    // Inserts what fits of the text in place of the selection; tells the owner when some was cut off.
    void Insert(const String& text)
    {
        bool cut = false;
        const String fitted = Fitted(text, Room(), cut);
        if (!fitted.empty())
            ReplaceSelection(hwnd, fitted);
        if (cut && owner_.OnLimit)
            owner_.OnLimit();
    }

    // Text that enters whole (pasted, or committed by an input method): the paste hook sees it first.
    void Entered(String text)
    {
        if (owner_.OnPaste)
            owner_.OnPaste(text);
        if (!text.empty())
            Insert(text);
    }

    // A character an input method has committed; true when the memo has inserted it (or nothing) itself.
    bool Committed(wchar_t c)
    {
        if (readOnly)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            imeHighSurrogate_ = c; // the pair's second half follows
            return true;
        }
        String text(1, static_cast<char16_t>(c));
        if (c >= 0xDC00 && c <= 0xDFFF && imeHighSurrogate_)
            text.insert(text.begin(), static_cast<char16_t>(imeHighSurrogate_));
        imeHighSurrogate_ = 0;
        Entered(text);
        return true;
    }

    DWORD Style() const
    {
        return WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
               (centred ? ES_CENTER : ES_LEFT) | (verticalScrollBar ? WS_VSCROLL : 0) | (readOnly ? ES_READONLY : 0);
    }

    // A typed character, as the key hook leaves it; true when the memo has typed it (or nothing) itself.
    bool Typed(wchar_t c)
    {
        if (readOnly || (!owner_.OnKeyPress && owner_.MaxLength() == 0))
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
        if (owner_.OnKeyPress)
            owner_.OnKeyPress(typed);
        if (typed != before) {
            if (!typed.empty() && typed != u"\x1b")
                Insert(typed);
            return true;
        }
        if (before.size() == 2 || typed.size() > Room()) {
            Insert(before);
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
        Entered(std::move(text));
    }

    Memo& owner_;
    wchar_t highSurrogate_ = 0;
    wchar_t imeHighSurrogate_ = 0;
};

} // namespace

Memo::Memo(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<MemoWindow>(*this, parent, bounds))
{
}

String Memo::Text() const { return WithLf(WindowText(native().hwnd)); }

void Memo::SetText(const String& text)
{
    auto& memo = As<MemoWindow>(*this);
    memo.lineCountHint = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
    SetWindowTextW(memo.hwnd, WithCrLf(text).c_str());
}

void Memo::AddLine(const String& line)
{
    auto& memo = As<MemoWindow>(*this);
    memo.lineCountHint += 1;
    HWND h = memo.hwnd;
    if (memo.lineCountHint == 1 && GetWindowTextLengthW(h) == 0) {
        SetWindowTextW(h, WithCrLf(line).c_str());
        return;
    }
    const std::wstring text = WithCrLf(WindowText(h) + u"\n" + line);
    SetWindowTextW(h, text.c_str());
}

void Memo::Clear()
{
    As<MemoWindow>(*this).lineCountHint = 0;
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
