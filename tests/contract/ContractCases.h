// The form layer's contract as tables of cases on small forms of its own, written against the layer's interface
// alone, so that the tests of each backend run the same cases: what code sets runs no handler, a check box's
// mouse-up handler and the keyboard, a combo box's change handler, a memo's maximum length, what Enter presses,
// modal results.
#pragma once

#include "platform/Controls.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace contract {

// A form with one control of each kind whose handlers only take note of what they see.
class Sheet : public ui::Form {
public:
    Sheet()
        : ui::Form("Sheet"), Combo(*this, "Combo", {10, 10, 200, 0}), Box(*this, "Box", {10, 50, 17, 17}),
          Notes(*this, "Notes", {10, 80, 300, 60}), Line(*this, "Line", {10, 150, 300, 24}),
          Press(*this, "Press", {10, 185, 90, 25}, u"Нажать")
    {
        SetCaption(u"Проверка элементов");
        SetClientSize(330, 220);
        Combo.SetItems(Items);
        Combo.OnChange = [this] { changes.push_back(Combo.ItemIndex()); };
        Box.OnMouseUp = [this](ui::MouseButton button) { mouseUps.push_back({button, Box.Checked()}); };
        Notes.OnKeyPress = [this](ui::String& key) {
            keys += key;
            if (key == keyFrom)
                key = keyTo;
        };
        Notes.OnPaste = [this](ui::String& text) {
            pasted += text;
            if (changePaste)
                text = pasteTo;
        };
        Press.OnClick = [this] { ++clicks; };
    }

    int HandlerRuns() const
    {
        return int(changes.size() + mouseUps.size()) + int(!keys.empty()) + int(!pasted.empty()) + clicks;
    }

    static inline const ui::StringList Items{u"первый", u"второй", u"третий"};

    ui::ComboBox Combo;
    ui::CheckBox Box;
    ui::Memo Notes;
    ui::Edit Line;
    ui::Button Press;

    struct MouseUp {
        ui::MouseButton button;
        bool checked; // the box's state as the handler saw it
    };
    std::vector<int> changes; // the combo's selection as each change handler saw it
    std::vector<MouseUp> mouseUps;
    ui::String keys, pasted;
    int clicks = 0;
    ui::String keyFrom = u"\x01", keyTo; // a key the memo's handler replaces, and by what
    bool changePaste = false;
    ui::String pasteTo;
};

// What a sheet shows after a step made from code.
struct SheetState {
    int comboIndex = -1;
    ui::StringList comboItems = Sheet::Items;
    bool checked = false;
    ui::StringList memoLines{};
    ui::String memoText{};
    ui::String editText{};
};

using Step = std::function<void(Sheet&)>;

struct FromCodeCase {
    const char* name;
    Step step;
    SheetState expected;
};

// Each step sets something from code; no handler may run.
inline const std::vector<FromCodeCase> FromCodeCases{
    {"combo selects", [](Sheet& s) { s.Combo.SetItemIndex(2); }, {.comboIndex = 2}},
    {"combo selects nothing",
     [](Sheet& s) {
         s.Combo.SetItemIndex(1);
         s.Combo.SetItemIndex(-1);
     },
     {}},
    {"combo AddItem into an empty list selects nothing",
     [](Sheet& s) {
         s.Combo.ClearItems();
         s.Combo.AddItem(u"да");
     },
     {.comboItems = {u"да"}}},
    {"combo AddItem keeps the selection",
     [](Sheet& s) {
         s.Combo.SetItemIndex(1);
         s.Combo.AddItem(u"четвёртый");
     },
     {.comboIndex = 1, .comboItems = {u"первый", u"второй", u"третий", u"четвёртый"}}},
    {"combo ClearItems drops the selection",
     [](Sheet& s) {
         s.Combo.SetItemIndex(1);
         s.Combo.ClearItems();
     },
     {.comboItems = {}}},
    {"combo SetItems drops the selection",
     [](Sheet& s) {
         s.Combo.SetItemIndex(0);
         s.Combo.SetItems({u"нет", u"да"});
     },
     {.comboItems = {u"нет", u"да"}}},
    {"combo SetItems of the same items drops the selection",
     [](Sheet& s) {
         s.Combo.SetItemIndex(2);
         s.Combo.SetItems(Sheet::Items);
     },
     {}},
    {"check box ticked", [](Sheet& s) { s.Box.SetChecked(true); }, {.checked = true}},
    {"check box unticked",
     [](Sheet& s) {
         s.Box.SetChecked(true);
         s.Box.SetChecked(false);
     },
     {}},
    {"memo SetText",
     [](Sheet& s) { s.Notes.SetText(u"один\nдва"); },
     {.memoLines = {u"один", u"два"}, .memoText = u"один\nдва"}},
    {"memo SetText ending in a line feed",
     [](Sheet& s) { s.Notes.SetText(u"один\n"); },
     {.memoLines = {u"один", u""}, .memoText = u"один\n"}},
    {"memo SetText empty has no lines",
     [](Sheet& s) {
         s.Notes.SetText(u"один");
         s.Notes.SetText(u"");
     },
     {}},
    {"memo SetLines",
     [](Sheet& s) {
         s.Notes.SetLines({u"а", u"", u"в"});
     },
     {.memoLines = {u"а", u"", u"в"}, .memoText = u"а\n\nв"}},
    {"memo AddLine",
     [](Sheet& s) {
         s.Notes.AddLine(u"а");
         s.Notes.AddLine(u"б");
     },
     {.memoLines = {u"а", u"б"}, .memoText = u"а\nб"}},
    {"memo AddLine keeps an empty first line",
     [](Sheet& s) {
         s.Notes.AddLine(u"");
         s.Notes.AddLine(u"б");
     },
     {.memoLines = {u"", u"б"}, .memoText = u"\nб"}},
    {"memo AddLine after Clear starts again",
     [](Sheet& s) {
         s.Notes.SetText(u"а");
         s.Notes.Clear();
         s.Notes.AddLine(u"б");
     },
     {.memoLines = {u"б"}, .memoText = u"б"}},
    {"edit SetText", [](Sheet& s) { s.Line.SetText(u"Введите  текст "); }, {.editText = u"Введите  текст "}},
};

// How text enters a memo: typed key by key, pasted with Ctrl+V or with Shift+Insert, committed by an input method
// whole (the composition's result) or character by character.
enum class MemoEntry { Keys, Paste, ShiftInsert, Commit, CommitByCharacters };

// The sheet's memo with a maximum length of MemoLimit takes typed, pasted and committed text only up to it, never
// splitting a character, and tells its owner when it cut something off. Text that enters whole (EntersWhole) is
// seen by the paste handler first, its line breaks as "\n" whatever the clipboard held. Typed keys are ASCII, "\r"
// for Enter, so that every driver can type them.
struct MemoLimitCase {
    const char* name;
    ui::String earlier;
    bool selectAll; // the whole text is selected before the entry, else the caret is at its end
    MemoEntry entry;
    ui::String text;
    ui::String expected;
    bool cut;
};

inline constexpr std::size_t MemoLimit = 8;

inline bool EntersWhole(MemoEntry entry) { return entry != MemoEntry::Keys && entry != MemoEntry::CommitByCharacters; }

inline const std::vector<MemoLimitCase> MemoLimitCases{
    {"typed within the limit", u"", false, MemoEntry::Keys, u"abc", u"abc", false},
    {"typed up to the limit", u"", false, MemoEntry::Keys, u"abcdefghij", u"abcdefgh", true},
    {"Enter at the limit", u"abcdefgh", false, MemoEntry::Keys, u"\r", u"abcdefgh", true},
    {"typed over a selection at the limit", u"abcdefgh", true, MemoEntry::Keys, u"z", u"z", false},
    {"pasted up to the limit", u"abc", false, MemoEntry::Paste, u"гдежзик", u"abcгдежз", true},
    {"a pasted line break counts once", u"abcdef", false, MemoEntry::Paste, u"ж\nзи", u"abcdefж\n", true},
    {"pasted over the whole text", u"abcdefgh", true, MemoEntry::Paste, u"новое", u"новое", false},
    {"a character outside the BMP is not split", u"abcdefg", false, MemoEntry::Paste, u"😀", u"abcdefg", true},
    {"a million characters without a space", u"", false, MemoEntry::Paste, ui::String(1000000, u'ж'), u"жжжжжжжж",
     true},
    {"Shift+Insert pastes up to the limit", u"abcdef", false, MemoEntry::ShiftInsert, u"ёжик", u"abcdefёж", true},
    {"a committed composition within the limit", u"", false, MemoEntry::Commit, u"ёж", u"ёж", false},
    {"a committed composition up to the limit", u"abcdef", false, MemoEntry::Commit, u"жзик", u"abcdefжз", true},
    {"committed characters within the limit", u"", false, MemoEntry::CommitByCharacters, u"ёж", u"ёж", false},
    {"committed characters up to the limit", u"abcdef", false, MemoEntry::CommitByCharacters, u"жзик", u"abcdefжз",
     true},
    {"committed characters outside the BMP", u"abcdef", false, MemoEntry::CommitByCharacters, u"😀😀", u"abcdef😀", true},
};

enum class BoxGesture { LeftClick, RightClick, LeftReleasedOutside, Space };

struct BoxCase {
    const char* name;
    BoxGesture gesture;
    bool before;            // ticked before the gesture
    int handlerRuns;        // mouse-up handler runs
    ui::MouseButton button; // the button it is told of
    bool seen;              // the state the handler sees
    bool after;
};

inline const std::vector<BoxCase> BoxCases{
    {"left click ticks", BoxGesture::LeftClick, false, 1, ui::MouseButton::Left, true, true},
    {"left click unticks", BoxGesture::LeftClick, true, 1, ui::MouseButton::Left, false, false},
    {"right click", BoxGesture::RightClick, false, 1, ui::MouseButton::Right, false, false},
    {"right click on a ticked box", BoxGesture::RightClick, true, 1, ui::MouseButton::Right, true, true},
    {"left press released outside", BoxGesture::LeftReleasedOutside, false, 1, ui::MouseButton::Left, false, false},
    {"space ticks", BoxGesture::Space, false, 0, ui::MouseButton::Left, false, true},
    {"space unticks", BoxGesture::Space, true, 0, ui::MouseButton::Left, false, false},
};

// The gestures on the sheet's combo box, which has the focus; the letter is "т".
enum class ComboGesture { KeyDown, KeyUp, KeyEnd, Letter, MouseInList, KeysInList, EscapeList };

// The change handler runs once, seeing the new selection, when the selection has changed; otherwise never.
struct ComboCase {
    const char* name;
    ComboGesture gesture;
    int before;
    int after;
};

inline const std::vector<ComboCase> ComboCases{
    {"down from nothing", ComboGesture::KeyDown, -1, 0},
    {"down", ComboGesture::KeyDown, 0, 1},
    {"up", ComboGesture::KeyUp, 2, 1},
    {"end", ComboGesture::KeyEnd, 0, 2},
    {"first letter", ComboGesture::Letter, -1, 2},
    {"mouse in the list", ComboGesture::MouseInList, 0, 1},
    {"keys in the list", ComboGesture::KeysInList, 0, 1},
    {"list closed by escape", ComboGesture::EscapeList, 0, 0},
};

// Two buttons and a list, for what Enter presses.
class ButtonPair : public ui::Form {
public:
    explicit ButtonPair(bool firstIsDefault)
        : ui::Form("ButtonPair"), List(*this, "List", {10, 10, 200, 0}),
          First(*this, "First", {10, 50, 90, 25}, u"Первая"), Second(*this, "Second", {110, 50, 90, 25}, u"Вторая")
    {
        SetClientSize(220, 90);
        List.SetItems({u"один", u"два"});
        First.SetDefault(firstIsDefault);
        First.OnClick = [this] { pressed += u"1"; };
        Second.OnClick = [this] { pressed += u"2"; };
    }
    ui::ComboBox List;
    ui::Button First;
    ui::Button Second;
    ui::String pressed;
};

// Enter presses the focused button, or else the form's default button; a form without one presses none (no
// button becomes the default by itself).
struct EnterCase {
    const char* name;
    bool firstIsDefault;
    const char* focus; // the name of the control that has the focus
    ui::String pressed;
};

inline const std::vector<EnterCase> EnterCases{
    {"no default, focus in the list", false, "List", u""},
    {"no default, focus on the second", false, "Second", u"2"},
    {"default first, focus in the list", true, "List", u"1"},
    {"default first, focus on the second", true, "Second", u"2"},
};

// The modal forms of the modal cases: two buttons with results, one that sets the result in its handler,
// one that sets none.
class Dialog : public ui::Form {
public:
    Dialog()
        : ui::Form("Dialog"), Done(*this, "Done", {10, 10, 90, 25}, u"Готово"),
          Back(*this, "Back", {110, 10, 90, 25}, u"Назад"), Save(*this, "Save", {10, 45, 90, 25}, u"Сохранить"),
          More(*this, "More", {110, 45, 90, 25}, u"Ещё")
    {
        SetCaption(u"Окно поверх");
        SetClientSize(210, 80);
        SetDialogBorder(true);
        Done.SetModalResult(ui::ModalResult::Ok);
        Back.SetModalResult(ui::ModalResult::Cancel);
        Save.OnClick = [this] { SetModalResult(ui::ModalResult::Ok); };
        More.OnClick = [this] { ++moreClicks; };
    }
    ui::Button Done, Back, Save, More;
    int moreClicks = 0;
};

// A dialog shown modally over a sheet blocks the sheet, stays open after "Ещё" (which has no result) and ends
// with the result of the button that closes it, or Cancel for its close box.
struct ModalCase {
    const char* name;
    bool again;        // the dialog was shown and closed with "Готово" before
    ui::String answer; // the caption of the button that closes it, or empty for the close box
    ui::ModalResult result;
};

inline const std::vector<ModalCase> ModalCases{
    {"button with result ok", false, u"Готово", ui::ModalResult::Ok},
    {"button with result cancel", false, u"Назад", ui::ModalResult::Cancel},
    {"result set by a click handler", false, u"Сохранить", ui::ModalResult::Ok},
    {"close box", false, u"", ui::ModalResult::Cancel},
    {"close box after an earlier ok", true, u"", ui::ModalResult::Cancel},
};

} // namespace contract
