// Drop-down-list combo boxes: the change handler runs only when a person has picked an item.
#include "platform/win32/Forms.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

namespace ui {

namespace {

// How far a drop-down list reaches below its box.
constexpr int DropDownHeight = 300;

class ComboWindow final : public Control::Native {
public:
    ComboWindow(ComboBox& owner, Control& parent, Rect bounds) : Native(&parent.native()), owner_(owner)
    {
        // The height given to a drop-down list box is that of its open list; the box's own follows its font.
        bounds.Height = DropDownHeight;
        CreateChild(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | WS_VISIBLE, 0, bounds);
        Subclass(); // for the screen reader's question (WM_GETOBJECT)
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        // The open list asks for its colours as the box does.
        if (GetComboBoxInfo(hwnd, &info) && info.hwndList) {
            list_ = info.hwndList;
            SetListOwner(list_, this);
        }
    }

    ~ComboWindow() override
    {
        if (list_ && IsWindow(list_))
            SetListOwner(list_, nullptr);
    }

    bool SystemControl() const override { return true; }

    // Each font a box is given has it lay out itself and its list again, which costs the start of the program
    // more than anything else a box does: a box made while its form is hidden gets the font it shows once,
    // when its form is first shown or something asks for its size, not first its container's and then its own.
    void FontAtCreation() override
    {
        if (IsWindowVisible(form->hwnd))
            Native::FontAtCreation();
        else
            fontPending_ = true;
    }
    void FontChanged() override
    {
        fontPending_ = false;
        Native::FontChanged();
    }
    void ApplyPendingLayout() override
    {
        if (!fontPending_)
            return;
        fontPending_ = false;
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(this)), FALSE);
    }

    // The open list, or null.
    HWND List() const { return list_; }
    HBRUSH Colours(HDC dc) override
    {
        if (IsWindowEnabled(hwnd))
            return FieldColours(*this, dc);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return GetSysColorBrush(COLOR_BTNFACE);
    }

    // Over the system's painting: a border that stands out from the form around the box, as the system's sunken
    // edge does not on white, and while the box has the focus the focus ring over the border and that edge, as the
    // other controls wear it (the system marks only the item, as it marks a pick in the open list); and, while the
    // box is disabled, its item in a grey dark enough to read rather than the system's pale one (the edition's
    // locked boxes tell the respondent which questionnaire this is).
    LRESULT Message(UINT m, WPARAM w, LPARAM l) override
    {
        const LRESULT r = Default(m, w, l);
        if (m == WM_PAINT || m == WM_ENABLE)
            PaintOver();
        // The system draws only the item again when the focus comes or goes; the ring needs the edge under it.
        if (m == WM_SETFOCUS || m == WM_KILLFOCUS)
            InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    bool ListOpen() const override { return SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    bool Notified(WORD code) override
    {
        switch (code) {
        case CBN_DROPDOWN:
            droppedGesture_ = true;
            dropIndex_ = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
            return true;
        case CBN_SELCHANGE:
            sawSelChange_ = true;
            break;
        case CBN_SELENDOK:
            sawSelEndOk_ = true;
            break;
        case CBN_SELENDCANCEL:
            sawSelEndCancel_ = true;
            break;
        case CBN_CLOSEUP:
            break;
        default:
            return true;
        }
        // The notifications of one gesture come in an order that differs between systems; the pick is judged
        // once they are all in.
        if (!settlePosted_)
            settlePosted_ = PostMessageW(parent->hwnd, SettledMessage, 0, reinterpret_cast<LPARAM>(hwnd)) != 0;
        return true;
    }

    void Settled() override
    {
        settlePosted_ = false;
        if (ListOpen())
            return; // still choosing in the open list
        int index = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
        // A list closed without a pick (Escape, a click outside it) leaves the choice it was opened with, whatever
        // item the pointer or the arrow keys rested on meanwhile.
        const bool cancelled = droppedGesture_ && sawSelEndCancel_ && !sawSelEndOk_;
        if (cancelled && index != dropIndex_) {
            SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(dropIndex_), 0);
            index = dropIndex_;
        }
        // Moving through the open list and leaving it where it was picks nothing; so does closing it unchanged.
        // Enter on the item under the pointer picks it, although the list may not have told of the move there.
        const bool moved = sawSelChange_ || (sawSelEndOk_ && index != dropIndex_);
        const bool picked = !cancelled && moved && (!droppedGesture_ || sawSelEndOk_ || index != dropIndex_);
        sawSelChange_ = sawSelEndOk_ = sawSelEndCancel_ = droppedGesture_ = false;
        if (!picked || index < 0)
            return;
        if (owner_.OnChange)
            owner_.OnChange();
    }

    String AccessibleValue() const override
    {
        const LRESULT index = SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
        return index == CB_ERR ? String() : Item(static_cast<int>(index));
    }

    String Item(int index) const
    {
        const LRESULT length = SendMessageW(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length == CB_ERR)
            return {};
        std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
        const LRESULT got =
            SendMessageW(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
        return got == CB_ERR ? String() : FromWide(buffer.data(), static_cast<std::size_t>(got));
    }

private:
    void PaintOver()
    {
        HDC dc = GetDC(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        const bool enabled = IsWindowEnabled(hwnd);
        if (!enabled) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            if (GetComboBoxInfo(hwnd, &info)) {
                RECT item = info.rcItem;
                FillRect(dc, &item, GetSysColorBrush(COLOR_BTNFACE));
                const int index = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
                const std::wstring text = index < 0 ? std::wstring() : Wide(Item(index));
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
                SetBkMode(dc, TRANSPARENT);
                ::SetTextColor(dc, ToColorRef(DisabledTextColour));
                item.left += 2;
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &item,
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
                SelectObject(dc, old);
            }
        }
        if (GetFocus() == hwnd) {
            DrawFocusRing(*this, dc, client);
        } else {
            HBRUSH border = CreateSolidBrush(ToColorRef(enabled ? BoxBorderColour : DisabledBorderColour));
            FrameRect(dc, &client, border);
            DeleteObject(border);
        }
        ReleaseDC(hwnd, dc);
    }

    ComboBox& owner_;
    HWND list_ = nullptr;
    // What happened since the person last settled on an item.
    bool settlePosted_ = false;
    bool sawSelChange_ = false;
    bool sawSelEndOk_ = false;
    bool sawSelEndCancel_ = false;
    bool droppedGesture_ = false;
    int dropIndex_ = -1;
    bool fontPending_ = false;
};

} // namespace

ComboBox::ComboBox(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<ComboWindow>(*this, parent, bounds))
{
}

StringList ComboBox::Items() const
{
    StringList items;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        items.push_back(As<ComboWindow>(*this).Item(i));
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
    SendMessageW(native().hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A list the box holds already is left as it is, with no choice made in it: each new list has the box and its open
// list drawn again, a round trip to the window server for each on a screen of many boxes.
void ComboBox::SetItems(const StringList& items)
{
    if (Items() == items) {
        if (ItemIndex() != -1)
            SetItemIndex(-1);
        return;
    }
    // The list lays itself out once for all the items rather than after each.
    HWND list = As<ComboWindow>(*this).List();
    if (list)
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ClearItems();
    for (const auto& item : items)
        AddItem(item);
    if (list)
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

// An empty box has nothing to clear, and would be drawn again all the same.
void ComboBox::ClearItems()
{
    if (ItemCount() != 0)
        SendMessageW(native().hwnd, CB_RESETCONTENT, 0, 0);
}

int ComboBox::ItemIndex() const
{
    const LRESULT index = SendMessageW(native().hwnd, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBox::SetItemIndex(int index)
{
    const int valid = index >= 0 && index < ItemCount() ? index : -1;
    if (valid != ItemIndex())
        SendMessageW(native().hwnd, CB_SETCURSEL, static_cast<WPARAM>(valid), 0);
}

String ComboBox::Text() const
{
    const int index = ItemIndex();
    return index < 0 ? String() : As<ComboWindow>(*this).Item(index);
}

} // namespace ui
