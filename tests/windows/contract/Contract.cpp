// The form layer's contract on the Win32 backend: the cases of contract/ContractCases.h, each on a form of its own
// shown modally while drive.sh plays the person's part under Wine, as windows/Driver.h describes, with contract.log
// for its log. A case ends when the driver presses the form's "Дальше"; the program then checks what the handlers
// saw. The exit status is 1 when a case failed; faults known and not mended yet go in driver::KnownFaults.
#include "contract/ContractCases.h"
#include "windows/Driver.h"
#include "windows/Input.h"

#include <string>
#include <vector>

namespace {

using contract::BoxGesture;
using contract::ComboGesture;
using contract::MemoEntry;
using driver::Case;
using driver::Drive;
using driver::Faults;
using driver::Plan;

// The button that ends a case.
class NextButton : public ui::Button {
public:
    // The modal result is what ends the case: pressing the button closes the form and lets
    // ShowModal return, so no click handler is needed.
    NextButton(ui::Form& form, ui::Rect bounds) : ui::Button(form, "Next", bounds, u"Дальше")
    {
        SetModalResult(ui::ModalResult::Ok);
    }
};

// A sheet with the button that ends the case, and one more whose handler runs a step the case gives.
struct SheetCase {
    // Declared first because both buttons take it by reference as they are built; members are
    // destroyed in reverse order, so the buttons go before their form.
    contract::Sheet sheet;
    ui::Button act{sheet, "Act", {120, 185, 90, 25}, u"Шаг"};
    NextButton next{sheet, {230, 185, 90, 25}};
};

// Runs the case's step inside a click handler, when the form is already on the screen, then
// compares the sheet's whole state with the expected one.
void FromCode(const contract::FromCodeCase& c)
{
    Case(c.name, [&](Faults& faults, const std::string& caption) {
        SheetCase s;
        s.act.OnClick = [&] { c.step(s.sheet); };
        // The plan has to be given before ShowModal, which does not return until the last step
        // presses the closing button.
        Drive(s.sheet, caption, [&](Plan& plan, int) {
            plan.Click(s.act);
            plan.Click(s.next);
        });
        s.sheet.ShowModal();
        const contract::SheetState& want = c.expected;
        // Changes made from code must not run the sheet's handlers, whatever the step did.
        faults.Expect("handler runs", s.sheet.HandlerRuns(), 0);
        faults.Expect("combo index", s.sheet.Combo.ItemIndex(), want.comboIndex);
        faults.Expect("combo items", s.sheet.Combo.Items(), want.comboItems);
        faults.Expect("combo count", s.sheet.Combo.ItemCount(), int(want.comboItems.size()));
        // A negative index means nothing is selected, so the text must be empty; the test also
        // keeps the index from being used on the list. With index 1 the text must equal
        // comboItems[1].
        faults.Expect("combo text", s.sheet.Combo.Text(),
                      want.comboIndex < 0 ? ui::String() : want.comboItems[std::size_t(want.comboIndex)]);
        faults.Expect("ticked", s.sheet.Box.Checked(), want.checked);
        faults.Expect("memo lines", s.sheet.Notes.Lines(), want.memoLines);
        faults.Expect("memo text", s.sheet.Notes.Text(), want.memoText);
        faults.Expect("edit text", s.sheet.Line.Text(), want.editText);
    });
}

// Checks which gestures run the mouse-up handler, and that the box already has its new state when
// the handler looks at it.
void CheckBoxMouseUp(const contract::BoxCase& c)
{
    Case(c.name, [&](Faults& faults, const std::string& caption) {
        SheetCase s;
        s.sheet.Box.SetChecked(c.before);
        // The focus is set before the form shows, so that Space reaches the box without a click
        // that would itself change it.
        s.sheet.Box.SetFocus();
        Drive(s.sheet, caption, [&](Plan& plan, int) {
            switch (c.gesture) {
            case BoxGesture::LeftClick:
                // The second argument is the mouse button: 1 is the left one, 3 the right one.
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
        // The details are compared only when a run was expected and there was one; a missing run
        // is already reported by the count above, and reading mouseUps[0] would then be out of
        // range.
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
        // Selecting from code must leave no entry in the sheet's changes, since the check at the
        // end expects the person's pick alone.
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
                // The expected selection is also the item to click, so the case's after must be a
                // valid index below count.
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
        // From 1 to 2 the handler must have run once and seen 2, giving {2}; when the selection
        // ends where it began, the list must be empty.
        faults.Expect("change handler saw", s.sheet.changes,
                      c.after == c.before ? std::vector<int>{} : std::vector{c.after});
    });
}

// The sheet's memo with its maximum length; an input method commits when the driver clicks "Шаг".
void MemoMaximumLength(const contract::MemoLimitCase& c)
{
    Case("memo: " + std::string(c.name), [&](Faults& faults, const std::string& caption) {
        SheetCase s;
        ui::Memo& memo = s.sheet.Notes;
        memo.SetMaxLength(contract::MemoLimit);
        int limits = 0;
        memo.OnLimit = [&] { ++limits; };
        memo.SetText(c.earlier);
        memo.SetFocus();
        // Starts true because only a composition can be refused; the other ways of entry leave it
        // alone and go on to the checks.
        bool composed = true;
        s.act.OnClick = [&] {
            HWND h = driver::WindowOf(s.sheet, memo);
            // The click on the button took the focus from the memo, so the focus and then the
            // selection are set again before the text is committed. With 10 characters in the memo
            // the selection is 0 to 10 for selectAll, otherwise a bare caret at 10.
            SetFocus(h);
            const int end = GetWindowTextLengthW(h);
            SendMessageW(h, EM_SETSEL, c.selectAll ? 0 : end, end);
            if (c.entry == MemoEntry::CommitByCharacters)
                driver::CommitByCharacters(h, c.text);
            else
                composed = driver::CommitComposition(h, c.text);
        };
        Drive(s.sheet, caption, [&](Plan& plan, int) {
            plan.Click(memo);
            plan.Keys(c.selectAll ? "ctrl+End shift+ctrl+Home" : "ctrl+End");
            switch (c.entry) {
            case MemoEntry::Keys:
                // Characters are typed one by one, a carriage return as the Return key. The cast
                // keeps one byte, so the text of a Keys case must be plain ASCII.
                for (char16_t k : c.text)
                    if (k == u'\r')
                        plan.Keys("Return");
                    else
                        plan.Type(std::string(1, static_cast<char>(k)));
                break;
            case MemoEntry::Paste:
            case MemoEntry::ShiftInsert:
                // The clipboard is filled while the plan is being built, not as a step of it, so
                // it holds the text before the driver presses the paste keys.
                driver::PutOnClipboard(c.text);
                plan.Keys(c.entry == MemoEntry::Paste ? "ctrl+v" : "shift+Insert");
                break;
            case MemoEntry::Commit:
            case MemoEntry::CommitByCharacters:
                plan.Click(s.act);
                break;
            }
            plan.Click(s.next);
        });
        s.sheet.ShowModal();
        // Without an accepted composition the memo never got the text, and the checks below would
        // only repeat that one fault.
        if (!composed) {
            faults.Expect("the input method took the composition", false);
            return;
        }
        faults.Expect("text", memo.Text(), c.expected);
        // Only whether the limit was reported counts, not how often.
        faults.Expect("cut off", limits > 0, c.cut);
        // The paste handler must see the whole text even where the memo then keeps less of it, and
        // must see nothing when keys are typed; other entries are not checked here.
        if (contract::EntersWhole(c.entry))
            faults.Expect("the paste handler saw", s.sheet.pasted, c.text);
        else if (c.entry == MemoEntry::Keys)
            faults.Expect("the paste handler saw", s.sheet.pasted, ui::String());
    });
}

// The focus goes to the list when c.focus is its name, and to the second button for any other
// value. Return is the first step, so that focus and the default button alone decide what is
// pressed.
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
        // Minus one marks a handler that never got past the dialog, so that it cannot pass for
        // zero clicks.
        int ownerClicksMeanwhile = -1, moreClicksMeanwhile = -1;
        owner.act.OnClick = [&] {
            // The same dialog object is shown twice, to check that the second showing gives its
            // own result and not the earlier one.
            if (c.again)
                earlier = dialog.ShowModal();
            result = dialog.ShowModal();
            // Copied as soon as the dialog closes, because the plan clicks the owner again
            // afterwards and the count then grows.
            ownerClicksMeanwhile = owner.sheet.clicks;
            moreClicksMeanwhile = dialog.moreClicks;
        };
        Drive(owner.sheet, caption, [&](Plan& plan, int) { plan.Click(owner.act); });
        // Showings count from 1. With c.again the first is only closed by Done, and the real steps
        // wait for the second.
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
            // Together with the blocked click above, the owner's count must end at exactly 1:
            // nothing from the first click, one from this.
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
    driver::Log.open("contract.log", std::ios::binary | std::ios::trunc);
    // Set before the first case, since it limits which cases run.
    if (argc > 1)
        driver::Only = argv[1];
    for (const auto& c : contract::FromCodeCases)
        FromCode(c);
    for (const auto& c : contract::BoxCases)
        CheckBoxMouseUp(c);
    for (const auto& c : contract::ComboCases)
        ComboBoxChangesOnlyOnPick(c);
    for (const auto& c : contract::MemoLimitCases)
        MemoMaximumLength(c);
    for (const auto& c : contract::EnterCases)
        EnterPressesTheFocusedOrTheDefaultButton(c);
    for (const auto& c : contract::ModalCases)
        ModalForm(c);
    return driver::Finish();
}
