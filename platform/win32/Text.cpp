// Text between the layer and the system, and the controls' fonts.
#include "platform/win32/Text.h"

#include "platform/win32/Forms.h"

#include <algorithm>
#include <map>

namespace ui {

// Converts text between the layer's UTF-16 strings and the system's wide strings, and decides
// which font a control shows. Strings are copied unit by unit, so surrogate pairs pass through
// intact. A font is looked up from the control through its parents to a system font scaled for the
// form. When a control's font changes, it and the descendants without a font of their own are told
// to look theirs up again.
std::wstring Wide(const String& s) { return std::wstring(s.begin(), s.end()); }

String FromWide(const wchar_t* p, std::size_t n) { return String(p, p + n); }

String WindowText(HWND h)
{
    const int length = GetWindowTextLengthW(h);
    // The reported length leaves out the terminating null, hence one more. It may also exceed the
    // real text, so only the count actually copied is kept.
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(h, buffer.data(), length + 1);
    return FromWide(buffer.data(), static_cast<std::size_t>(std::max(got, 0)));
}

std::wstring WithCrLf(const String& s)
{
    std::wstring out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\r') {
            out += L"\r\n";
            // A CR LF pair counts as one break: "a\r\n\nb" gets two breaks, not three.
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

String WithLf(const String& s)
{
    String out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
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

namespace {

// The system's font for controls, at the resolution of a screen: the system makes it for its own.
HFONT SystemFont(UINT dpi)
{
    static std::map<UINT, HFONT> scaled; // kept while the program runs
    HFONT system = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (systemDpi <= 0 || dpi == static_cast<UINT>(systemDpi))
        return system;
    // A resolution seen for the first time gets a null entry, filled below. If creation fails it
    // stays null, the unscaled font is returned, and the next call tries again.
    HFONT& font = scaled[dpi];
    LOGFONTW logFont{};
    if (!font && GetObjectW(system, sizeof(logFont), &logFont)) {
        // The sign is kept: a height of -12 at 96 becomes -18 at 144.
        logFont.lfHeight = MulDiv(logFont.lfHeight, static_cast<int>(dpi), systemDpi);
        font = CreateFontIndirectW(&logFont);
    }
    return font ? font : system;
}

} // namespace

HFONT EffectiveFont(const Control::Native* n)
{
    for (const Control::Native* c = n; c; c = c->parent)
        if (c->font)
            return c->font;
    return SystemFont(n && n->form ? n->form->layoutDpi : 96);
}

namespace {

// A control counts as its own descendant here, so SetFont excludes it separately.
bool IsDescendant(const Control::Native* n, const Control::Native* ancestor)
{
    for (; n; n = n->parent)
        if (n == ancestor)
            return true;
    return false;
}

} // namespace

bool Control::Native::MakeFont(const Font& wanted, HFONT& previous)
{
    const std::wstring family = Wide(wanted.Family);
    // A negative height asks for the height of the characters rather than of the line cell.
    HFONT created = CreateFontW(-Scaled(*this, wanted.PixelHeight), 0, 0, 0, wanted.Bold ? FW_BOLD : FW_NORMAL,
                                wanted.Italic, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str());
    // On failure the current font and the caller's variable are left untouched.
    if (!created)
        return false;
    hasFontSpec = true;
    fontSpec = wanted;
    previous = font;
    font = created;
    return true;
}

void Control::SetFont(const Font& font)
{
    Native& n = *native_;
    HFONT old = nullptr;
    if (!n.MakeFont(font, old))
        return;
    n.FontChanged();
    // Controls inside that have no font of their own take this one.
    for (Native* c : n.form->controls)
        if (c != &n && !c->font && IsDescendant(c, &n))
            c->FontChanged();
    // Freed last, since system controls keep using the old handle until FontChanged has given them
    // another.
    if (old)
        DeleteObject(old);
}

} // namespace ui
