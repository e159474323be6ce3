// What the programs run under Wine put into a control the way the system does, where the driver's keys and clicks
// cannot: the clipboard's text, an input method's committed text; and the window under a control.
#pragma once

#include "platform/Controls.h"

#include <windows.h>
// The form layer has a MessageBox of its own.
#undef MessageBox

#include <imm.h>

#include <algorithm>
#include <string>

namespace driver {

// The child window of a form under a control's centre.
inline HWND WindowOf(const ui::Form& form, const ui::Control& c)
{
    const ui::Rect f = form.Bounds();
    const ui::Rect r = c.Bounds();
    POINT p{f.Left + r.Left + r.Width / 2, f.Top + r.Top + r.Height / 2};
    return WindowFromPoint(p);
}

// The text on the clipboard, with the line breaks of Windows programs ("\r\n") for each "\n".
inline void PutOnClipboard(const ui::String& text)
{
    std::wstring w;
    for (char16_t c : text) {
        if (c == u'\n')
            w += L'\r';
        w += wchar_t(c);
    }
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
    std::copy(w.c_str(), w.c_str() + w.size() + 1, static_cast<wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// Text committed by an input method: character by character, as an input method that the application leaves to the
// system sends it, or whole, as the composition's result.
inline void CommitByCharacters(HWND memo, const ui::String& text)
{
    for (char16_t c : text)
        SendMessageW(memo, WM_IME_CHAR, c, 1);
}
inline bool CommitComposition(HWND memo, const ui::String& text)
{
    HIMC context = ImmGetContext(memo);
    if (!context)
        return false;
    const std::wstring w(text.begin(), text.end());
    const bool set = ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(w.c_str()),
                                              static_cast<DWORD>(w.size() * sizeof(wchar_t)), nullptr, 0);
    const bool done = set && ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    ImmReleaseContext(memo, context);
    return done;
}

} // namespace driver
