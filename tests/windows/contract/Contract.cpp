// The form layer's contract on the Win32 backend: the cases of contract/ContractCases.h, each on a form of its own
// shown modally while drive.sh plays the person's part under Wine. For every showing the program writes to
// contract.log the form's caption, then what the driver is to do there, at screen positions it takes from its own
// controls; a case ends when the driver presses the form's "Дальше"; the program then checks what the handlers saw
// and writes the case's outcome. The last line counts them, and the exit status is 1 when a case failed.
#include "contract/ContractCases.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using contract::BoxGesture;
using contract::ComboGesture;

// Faults of the Win32 backend that are known and not mended yet: their cases are expected to fail, and one that
// passes fails the run, so that its entry goes once the fault is mended.
const std::map<std::string, std::string> KnownFaults{};

std::ofstream Log;

void Say(const std::string& line) { Log << line << std::endl; }

std::string Utf8(const ui::String& s)
{
    const std::u8string u8 = std::filesystem::path(s).u8string();
    return std::string(u8.begin(), u8.end());
}

ui::String Caption(const std::string& ascii) { return ui::String(ascii.begin(), ascii.end()); }

// What the driver is to do on a form that is on the screen. Every control is placed on the form itself.
class Plan {
public:
    explicit Plan(const ui::Form& form) : form_(form) {}

    // A click of the mouse button (1 left, 3 right) at the centre of a control of this form.
    void Click(const ui::Control& c, int button = 1) { Click(form_, c, button); }
    // The same on a control of another form.
    void Click(const ui::Form& form, const ui::Control& c, int button = 1)
    {
        const auto [x, y] = Centre(form, c);
        Do("click " + std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // The left button pressed at the control's centre and released to the right of it, outside.
    void PressReleasedOutside(const ui::Control& c)
    {
        const auto [x, y] = Centre(form_, c);
        Do("down 1 " + std::to_string(x) + " " + std::to_string(y));
        Do("move " + std::to_string(x + c.Bounds().Width + 30) + " " + std::to_string(y));
        Do("up 1");
    }
    // Keys by their X names, pressed one after the other.
    void Keys(const std::string& keys)
    {
        std::istringstream words(keys);
        for (std::string key; words >> key;)
            Do("key " + key);
    }
    // A click on an item of the open list of a combo box with this many items.
    void ListItem(int index, int count) { Do("listitem " + std::to_string(index) + " " + std::to_string(count)); }

    std::vector<std::string> steps;

private:
    // On the screen: a form's bounds are its client area there, a control's are in its form's client area.
    static std::pair<int, int> Centre(const ui::Form& form, const ui::Control& c)
    {
        const ui::Rect f = form.Bounds();
        const ui::Rect r = c.Bounds();
        return {f.Left + r.Left + r.Width / 2, f.Top + r.Top + r.Height / 2};
    }
    void Do(const std::string& step) { steps.push_back(step); }

    const ui::Form& form_;
};

// Each showing of the form gets a caption of its own, for the driver to wait for, and the plan for it, made once
// the form has its place on the screen.
void Drive(ui::Form& form, const std::string& caption, std::function<void(Plan&, int showing)> plan)
{
    form.OnShow = [&form, caption, plan, showing = 0]() mutable {
        ++showing;
        const std::string shown = caption + (showing > 1 ? " " + std::to_string(showing) : "");
        form.SetCaption(Caption(shown));
        Plan p(form);
        plan(p, showing);
        Say("shown " + shown);
        for (const std::string& step : p.steps)
            Say("do " + step);
    };
}

// What a case found wrong.
class Faults {
public:
    template <class T> void Expect(const char* what, const T& got, const T& want)
    {
        if (!(got == want))
            list_.push_back(std::string(what) + " is " + Text(got) + ", not " + Text(want));
    }
    bool Empty() const { return list_.empty(); }
    std::string Joined() const
    {
        std::string out;
        for (const std::string& f : list_)
            out += (out.empty() ? "" : "; ") + f;
        return out;
    }

private:
    static std::string Text(int v) { return std::to_string(v); }
    static std::string Text(bool v) { return v ? "true" : "false"; }
    static std::string Text(ui::ModalResult r)
    {
        return r == ui::ModalResult::Ok ? "Ok" : r == ui::ModalResult::Cancel ? "Cancel" : "None";
    }
    static std::string Text(ui::MouseButton b)
    {
        return b == ui::MouseButton::Left ? "left" : b == ui::MouseButton::Right ? "right" : "middle";
    }
    static std::string Text(const ui::String& s) { return "\"" + Utf8(s) + "\""; }
    static std::string Text(const ui::StringList& list)
    {
        std::string out = "[";
        for (std::size_t i = 0; i < list.size(); ++i)
            out += (i ? ", " : "") + Text(list[i]);
        return out + "]";
    }
    static std::string Text(const std::vector<int>& list)
    {
        std::string out = "[";
        for (std::size_t i = 0; i < list.size(); ++i)
            out += (i ? ", " : "") + std::to_string(list[i]);
        return out + "]";
    }

    std::vector<std::string> list_;
};

struct Tally {
    int passed = 0;
    int failed = 0;
    int known = 0;
};
Tally Count;
int CaseNumber = 0;
std::string Only; // runs only the cases whose name holds this (the program's argument)

// Runs one case: `run` shows its forms and fills in what it found wrong.
void Case(const std::string& name, const std::function<void(Faults&, const std::string& caption)>& run)
{
    if (name.find(Only) == std::string::npos)
        return;
    const std::string caption = "case " + std::to_string(++CaseNumber);
    Say("case " + std::to_string(CaseNumber) + " " + name);
    Faults faults;
    run(faults, caption);
    const auto known = KnownFaults.find(name);
    if (faults.Empty() && known == KnownFaults.end()) {
        ++Count.passed;
        Say("pass " + name);
    } else if (faults.Empty()) {
        ++Count.failed;
        Say("fail " + name + ": passes, but is listed as the known fault \"" + known->second + "\"");
    } else if (known != KnownFaults.end()) {
        ++Count.known;
        Say("known " + name + ": " + known->second + " (" + faults.Joined() + ")");
    } else {
        ++Count.failed;
        Say("fail " + name + ": " + faults.Joined());
    }
}

// The button that ends a case.
class NextButton : public ui::Button {
public:
    NextButton(ui::Form& form, ui::Rect bounds) : ui::Button(form, "Next", bounds, u"Дальше")
    {
        SetModalResult(ui::ModalResult::Ok);
    }
};

// A sheet with the button that ends the case, and one more whose handler runs a step the case gives.
struct SheetCase {
    contract::Sheet sheet;
    ui::Button act{sheet, "Act", {120, 185, 90, 25}, u"Шаг"};
    NextButton next{sheet, {230, 185, 90, 25}};
};

void FromCode(const contract::FromCodeCase& c)
{
    Case(c.name, [&](Faults& faults, const std::string& caption) {
        SheetCase s;
        s.act.OnClick = [&] { c.step(s.sheet); };
        Drive(s.sheet, caption, [&](Plan& plan, int) {
            plan.Click(s.act);
            plan.Click(s.next);
        });
        s.sheet.ShowModal();
        const contract::SheetState& want = c.expected;
        faults.Expect("handler runs", s.sheet.HandlerRuns(), 0);
        faults.Expect("combo index", s.sheet.Combo.ItemIndex(), want.comboIndex);
        faults.Expect("combo items", s.sheet.Combo.Items(), want.comboItems);
        faults.Expect("combo count", s.sheet.Combo.ItemCount(), int(want.comboItems.size()));
        faults.Expect("combo text", s.sheet.Combo.Text(),
                      want.comboIndex < 0 ? ui::String() : want.comboItems[std::size_t(want.comboIndex)]);
        faults.Expect("ticked", s.sheet.Box.Checked(), want.checked);
        faults.Expect("memo lines", s.sheet.Notes.Lines(), want.memoLines);
        faults.Expect("memo text", s.sheet.Notes.Text(), want.memoText);
        faults.Expect("edit text", s.sheet.Line.Text(), want.editText);
    });
}

void CheckBoxMouseUp(const contract::BoxCase& c)
{
    Case(c.name, [&](Faults& faults, const std::string& caption) {
        SheetCase s;
        s.sheet.Box.SetChecked(c.before);
        s.sheet.Box.SetFocus();
        Drive(s.sheet, caption, [&](Plan& plan, int) {
            switch (c.gesture) {
            case BoxGesture::LeftClick:
                plan.Click(s.sheet.Box, 1);
                break;
            case BoxGesture::RightClick:
                plan.Click(s.sheet.Box, 3);
                break;
            case BoxGesture::LeftReleasedOutside:
                plan.PressReleasedOutside(s.sheet.Box);
                break;
            case BoxGesture::Space:
                plan.Keys("space");
                break;
            }
            plan.Click(s.next);
        });
        s.sheet.ShowModal();
        faults.Expect("mouse-up handler runs", int(s.sheet.mouseUps.size()), c.handlerRuns);
        if (c.handlerRuns && !s.sheet.mouseUps.empty()) {
            faults.Expect("button", s.sheet.mouseUps[0].button, c.button);
            faults.Expect("state the handler saw", s.sheet.mouseUps[0].checked, c.seen);
        }
        faults.Expect("ticked after", s.sheet.Box.Checked(), c.after);
    });
}

void ComboBoxChangesOnlyOnPick(const contract::ComboCase& c)
{
    Case(c.name, [&](Faults& faults, const std::string& caption) {
        SheetCase s;
        s.sheet.Combo.SetItemIndex(c.before);
        s.sheet.Combo.SetFocus();
        const int count = s.sheet.Combo.ItemCount();
        Drive(s.sheet, caption, [&](Plan& plan, int) {
            switch (c.gesture) {
            case ComboGesture::KeyDown:
                plan.Keys("Down");
                break;
            case ComboGesture::KeyUp:
                plan.Keys("Up");
                break;
            case ComboGesture::KeyEnd:
                plan.Keys("End");
                break;
            case ComboGesture::Letter:
                plan.Keys("Cyrillic_te");
                break;
            case ComboGesture::MouseInList:
                plan.Click(s.sheet.Combo); // opens the list
                plan.ListItem(c.after, count);
                break;
            case ComboGesture::KeysInList:
                plan.Keys("F4 Down Return");
                break;
            case ComboGesture::EscapeList:
                plan.Keys("F4 Down Escape");
                break;
            }
            plan.Click(s.next);
        });
        s.sheet.ShowModal();
        faults.Expect("selection", s.sheet.Combo.ItemIndex(), c.after);
        faults.Expect("change handler saw", s.sheet.changes,
                      c.after == c.before ? std::vector<int>{} : std::vector{c.after});
    });
}

void EnterPressesTheFocusedOrTheDefaultButton(const contract::EnterCase& c)
{
    Case(c.name, [&](Faults& faults, const std::string& caption) {
        contract::ButtonPair form(c.firstIsDefault);
        form.SetClientSize(220, 125);
        NextButton next(form, {110, 90, 90, 25});
        (std::string(c.focus) == form.List.Name() ? static_cast<ui::Control&>(form.List) : form.Second).SetFocus();
        Drive(form, caption, [&](Plan& plan, int) {
            plan.Keys("Return");
            plan.Click(next);
        });
        form.ShowModal();
        faults.Expect("pressed", form.pressed, c.pressed);
    });
}

void ModalForm(const contract::ModalCase& c)
{
    Case(c.name, [&](Faults& faults, const std::string& caption) {
        SheetCase owner;
        contract::Dialog dialog;
        ui::ModalResult earlier = ui::ModalResult::None, result = ui::ModalResult::None;
        int ownerClicksMeanwhile = -1, moreClicksMeanwhile = -1;
        owner.act.OnClick = [&] {
            if (c.again)
                earlier = dialog.ShowModal();
            result = dialog.ShowModal();
            ownerClicksMeanwhile = owner.sheet.clicks;
            moreClicksMeanwhile = dialog.moreClicks;
        };
        Drive(owner.sheet, caption, [&](Plan& plan, int) { plan.Click(owner.act); });
        const int lastShowing = c.again ? 2 : 1;
        Drive(dialog, caption + " dialog", [&](Plan& plan, int showing) {
            if (showing < lastShowing) {
                plan.Click(dialog.Done);
                return;
            }
            plan.Click(owner.sheet, owner.sheet.Press); // the dialog blocks its owner
            plan.Click(dialog.More);                    // a button without a result leaves it open
            if (c.answer.empty())
                plan.Keys("alt+F4"); // as the close box
            for (ui::Button* b : {&dialog.Done, &dialog.Back, &dialog.Save})
                if (b->Caption() == c.answer)
                    plan.Click(*b);
            plan.Click(owner.sheet, owner.sheet.Press); // the owner takes clicks again
            plan.Click(owner.sheet, owner.next);
        });
        owner.sheet.ShowModal();
        if (c.again)
            faults.Expect("earlier result", earlier, ui::ModalResult::Ok);
        faults.Expect("result", result, c.result);
        faults.Expect("owner's clicks while the dialog was open", ownerClicksMeanwhile, 0);
        faults.Expect("clicks on the button without a result", moreClicksMeanwhile, 1);
        faults.Expect("owner's clicks after it closed", owner.sheet.clicks, 1);
    });
}

} // namespace

int main(int argc, char** argv)
{
    ui::Application application(argc, argv);
    Log.open("contract.log", std::ios::binary | std::ios::trunc);
    if (argc > 1)
        Only = argv[1];
    for (const auto& c : contract::FromCodeCases)
        FromCode(c);
    for (const auto& c : contract::BoxCases)
        CheckBoxMouseUp(c);
    for (const auto& c : contract::ComboCases)
        ComboBoxChangesOnlyOnPick(c);
    for (const auto& c : contract::EnterCases)
        EnterPressesTheFocusedOrTheDefaultButton(c);
    for (const auto& c : contract::ModalCases)
        ModalForm(c);
    Say("end " + std::to_string(Count.passed) + " passed, " + std::to_string(Count.failed) + " failed, " +
        std::to_string(Count.known) + " known faults");
    return Count.failed ? 1 : 0;
}
