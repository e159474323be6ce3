// The focus chain of a form, and the keys the forms handle themselves.
#include "platform/win32/Focus.h"

#include "platform/win32/Forms.h"

#include <algorithm>
#include <vector>

namespace ui {

using Native = Control::Native;

namespace {

bool TakesTab(const Native* c)
{
    return c->SystemControl() && (GetWindowLongPtrW(c->hwnd, GWL_STYLE) & WS_TABSTOP) && IsFocusable(c);
}

// The focus chain: creation order, each tab-order pair moving its second control right after its first.
std::vector<Native*> FocusChain(const FormWindow& form)
{
    // A copy, so the form's own list keeps creation order. Pairs apply in turn, each to the result
    // of those before: A B C D with the pair (A, D) becomes A D B C, and (D, C) then makes it A D
    // C B.
    std::vector<Native*> chain = form.controls;
    for (const auto& [first, second] : form.tabPairs) {
        if (first == second)
            continue;
        auto s = std::find(chain.begin(), chain.end(), second);
        if (s == chain.end())
            continue;
        chain.erase(s);
        auto f = std::find(chain.begin(), chain.end(), first);
        // The second control is already taken out, so without its partner it goes to the end
        // rather than being lost.
        if (f == chain.end())
            chain.push_back(second);
        else
            chain.insert(f + 1, second);
    }
    return chain;
}

// Up and Down on a check box: the focus goes to the nearest check box above or below it among those beside it,
// as the arrow keys move through a group of boxes; the state of the boxes does not change. At the top or the
// bottom the focus stays.
void MoveToRow(const FormWindow& form, const Native& current, bool up)
{
    RECT from{};
    GetWindowRect(current.hwnd, &from);
    Native* best = nullptr;
    LONG bestTop = 0;
    for (Native* c : form.controls) {
        if (c == &current || !c->IsCheckBox() || c->parent != current.parent || !IsFocusable(c))
            continue;
        RECT r{};
        GetWindowRect(c->hwnd, &r);
        if (up ? r.top >= from.top : r.top <= from.top)
            continue;
        if (!best || (up ? r.top > bestTop : r.top < bestTop)) {
            best = c;
            bestTop = r.top;
        }
    }
    if (best)
        best->TakeFocus();
}

} // namespace

bool ContainsFocus(HWND h)
{
    HWND focus = GetFocus();
    return focus && (focus == h || IsChild(h, focus));
}

Native* FocusedNative()
{
    HWND focus = GetFocus();
    if (!IsFormWindow(GetAncestor(focus, GA_ROOT)))
        return nullptr; // a message box, an open list: not the layer's
    for (HWND h = focus; h; h = GetParent(h))
        if (Native* n = NativeOf(h))
            return n;
    return nullptr;
}

bool IsFocusable(const Native* c)
{
    if (!IsWindowVisible(c->hwnd))
        return false;
    // IsWindowVisible already looks at the parents, IsWindowEnabled at the one window only, hence
    // the walk. It stops short of the form, whose own disabled state doesn't count.
    for (const Native* p = c; p && p != c->form; p = p->parent)
        if (!IsWindowEnabled(p->hwnd))
            return false;
    return true;
}

bool MoveFocus(FormWindow& form, const Native* current, bool backward)
{
    const std::vector<Native*> chain = FocusChain(form);
    const int count = static_cast<int>(chain.size());
    if (count == 0)
        return false;
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (chain[static_cast<std::size_t>(i)] == current)
            index = i;
    // Without a current control in the chain, the first step lands on 0 going forward and on count
    // - 1 going backward.
    if (index < 0)
        index = backward ? count : -1;
    for (int step = 1; step <= count; ++step) {
        // In C++ the remainder of a negative number is not positive, so count is added: one step
        // back from 0 among 4 gives -1, then 3.
        const int i = ((index + (backward ? -step : step)) % count + count) % count;
        Native* c = chain[static_cast<std::size_t>(i)];
        if (c != current && TakesTab(c)) {
            c->TakeFocus();
            return true;
        }
    }
    return false;
}

void RestoreFocus(FormWindow& form)
{
    if (form.lastFocus && IsFocusable(form.lastFocus)) {
        form.lastFocus->TakeFocus();
        return;
    }
    // With no control to take the focus, the form's own window gets it.
    if (!MoveFocus(form, nullptr, false))
        ::SetFocus(form.hwnd);
}

bool HandleFormKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    HWND rootWindow = GetAncestor(msg.hwnd, GA_ROOT);
    Native* root = IsFormWindow(rootWindow) ? NativeOf(rootWindow) : nullptr;
    if (!root || root->form != root)
        return false; // not a form of the layer (a message box, an open list)
    FormWindow& form = *root->form;
    Native* focus = FocusedNative();
    if (focus && focus->form != &form)
        focus = nullptr;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool listOpen = focus && focus->ListOpen();
    switch (msg.wParam) {
    case VK_TAB:
        if (control || alt)
            return false;
        MoveFocus(form, focus == &form ? nullptr : focus, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_RETURN: {
        if (alt || listOpen)
            return false;
        if (focus && focus->TakesEnter())
            return false;
        Native* button = focus && focus->IsButton() ? focus : form.defaultButton;
        if (button && IsFocusable(button))
            SendMessageW(GetParent(button->hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button->hwnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button->hwnd));
        return true;
    }
    case VK_UP:
    case VK_DOWN:
        if (control || alt || !focus || !focus->IsCheckBox())
            return false;
        MoveToRow(form, *focus, msg.wParam == VK_UP);
        return true;
    case VK_ESCAPE:
        return !listOpen;
    default:
        return false;
    }
}

} // namespace ui
