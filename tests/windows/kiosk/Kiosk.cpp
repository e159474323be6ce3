// The options of an unattended survey computer on the Win32 backend, under Wine: the program's own forms in kiosk
// mode with the idle reset, each case one survey session on the start form while run.sh beside this file plays the
// person's part (windows/Driver.h), with kiosk.log for its log. A session ends by the exit code; the case then
// checks what the forms saw. The idle reset's clock is the real one run faster while nobody is to touch anything,
// so that a minute passes in a fraction of a second.
#include "start/Kiosk.h"
#include "engine/AnswerForm.h"
#include "engine/Otvet.h"
#include "platform/Dialogs.h"
#include "start/InfoUnit.h"
#include "start/Program.h"
#include "start/TestUnit.h"
#include "support/Fixtures.h"
#include "windows/Driver.h"

#include <windows.h>

#include <oleacc.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

const int EditionAnketaIndex = 3;
const int EditionCategoryIndex = 2;

namespace {

using driver::Case;
using driver::Drive;
using driver::Faults;
using driver::Plan;
using driver::Text;

constexpr char16_t ExitCode[] = u"2468";

// The idle reset's clock: real milliseconds times the speed of the moment.
long long fakeNow = 1'000'000;
ULONGLONG realThen = 0;
int speed = 0;
long long Now()
{
    const ULONGLONG real = GetTickCount64();
    if (realThen)
        fakeNow += static_cast<long long>(real - realThen) * speed;
    realThen = real;
    return fakeNow;
}
void SetSpeed(int s)
{
    Now();
    speed = s;
}
// A minute in 0.3 s, the notice's 30 seconds in 0.15 s.
constexpr int Fast = 200;

int ResultFiles()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        n += entry.path().extension() == ".dat";
    return n;
}

// The start form: a territory and an age by the keyboard, Alt+F4 (which must do nothing), the start button.
void StartTurn(Plan& plan)
{
    plan.Keys("Down Down Down Down Down Tab Tab Tab Down Down alt+F4");
    plan.ClickIn(Form1->Panel2, Form1->Button1);
}

// Once the notice has gone, and the questionnaire after it: "Выход" on the start form.
void LeaveSession(Plan& plan, const std::string& notice, const std::string& answers)
{
    plan.Goes(Text(notice));
    plan.Goes(Text(answers));
    Plan start(*Form1);
    start.ClickIn(Form1->Panel2, Form1->Button2);
    plan.steps.insert(plan.steps.end(), start.steps.begin(), start.steps.end());
}

// The forms' show handlers as they were before a case drove them.
class KeptHandlers {
public:
    KeptHandlers()
    {
        for (ui::Form* f : Forms())
            kept_.push_back(f->OnShow);
    }
    ~KeptHandlers()
    {
        std::size_t i = 0;
        for (ui::Form* f : Forms())
            f->OnShow = kept_[i++];
    }

private:
    static std::vector<ui::Form*> Forms() { return {Form1, InfoForm, AnswersForm, OtvetForm, IdleForm, ExitForm}; }
    std::vector<std::function<void()>> kept_;
};

// A session on the start form, from the territory box, as a respondent finds it.
void RunSession()
{
    Form1->TerrBox.SetFocus();
    Form1->ShowModal();
    SetSpeed(0);
}

// The notice's 30 seconds in 1.5 s: long enough for the driver to see it.
constexpr int Counting = 20;

void DriveExit(const std::string& caption)
{
    Drive(*ExitForm, caption + " exit", [](Plan& plan, int) {
        plan.Keys("alt+F4");
        plan.Type("1357");
        plan.Keys("Return");
        plan.Appears(u"Выход из программы");
        plan.Keys("Return");
        plan.Type("2468");
        plan.Keys("Return");
    });
}

// What the exit form's box showed and gave away each time its code was confirmed: the focused box itself, as the
// system sees it, with the code just typed.
struct CodeBox {
    int confirmed = 0;
    bool edit = true, password = true, protectedText = true, valueHidden = true, copyRefused = true;

    void Look()
    {
        ++confirmed;
        const HWND h = GetFocus();
        wchar_t cls[16] = {};
        GetClassNameW(h, cls, 16);
        edit = edit && std::wstring(cls) == L"Edit";
        password =
            password && (GetWindowLongW(h, GWL_STYLE) & ES_PASSWORD) && SendMessageW(h, EM_GETPASSWORDCHAR, 0, 0);
        const std::wstring code = Typed(h);
        LookAccessible(h, code);
        Clip(L"до");
        SendMessageW(h, EM_SETSEL, 0, -1);
        SendMessageW(h, WM_COPY, 0, 0);
        copyRefused = copyRefused && !code.empty() && Clipped() == L"до";
    }

private:
    static std::wstring Typed(HWND h)
    {
        wchar_t text[32] = {};
        GetWindowTextW(h, text, 32);
        return text;
    }
    void LookAccessible(HWND h, const std::wstring& code)
    {
        IAccessible* object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object))) ||
            !object) {
            protectedText = valueHidden = false;
            return;
        }
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT state;
        VariantInit(&state);
        protectedText = protectedText && object->get_accState(self, &state) == S_OK && state.vt == VT_I4 &&
                        (state.lVal & STATE_SYSTEM_PROTECTED);
        BSTR value = nullptr;
        if (object->get_accValue(self, &value) == S_OK && value)
            valueHidden = valueHidden && std::wstring(value).find(code) == std::wstring::npos;
        SysFreeString(value);
        object->Release();
    }
    static void Clip(const std::wstring& text)
    {
        if (!OpenClipboard(nullptr))
            return;
        EmptyClipboard();
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
            std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        }
        CloseClipboard();
    }
    static std::wstring Clipped()
    {
        std::wstring text;
        if (!OpenClipboard(nullptr))
            return text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
};

// "Выход" on the start form at once: the exit code, a wrong one and then the right one, goes into a masked box.
void MaskedCode()
{
    Case("exit: the code is typed into a masked box", [](Faults& faults, const std::string& caption) {
        KeptHandlers kept;
        CodeBox box;
        Drive(*Form1, caption, [](Plan& plan, int) { plan.ClickIn(Form1->Panel2, Form1->Button2); });
        DriveExit(caption);
        auto& ok = ExitForm->OkButton;
        const auto okClick = ok.OnClick;
        ok.OnClick = [&] {
            box.Look();
            okClick();
        };
        RunSession();
        ok.OnClick = okClick;

        faults.Expect("codes confirmed", box.confirmed, 2);
        faults.Expect("the focus in an edit", box.edit);
        faults.Expect("the password style", box.password);
        faults.Expect("a protected text for screen readers", box.protectedText);
        faults.Expect("no code in the accessible value", box.valueHidden);
        faults.Expect("copying refused", box.copyRefused);
        faults.Expect("the start form ended by the exit code", !Form1->Visible());
    });
}

struct Session {
    bool introductionStayed = false;
    bool questionnaireStayed = false;
    bool firstStillTicked = false;
    ui::String firstNotice;
    int notices = 0;
};

// Nobody touches anything on the questionnaire: the notice comes and a key takes it away, the answer stays; the
// second time nobody comes, and at zero the questionnaire closes without a file.
void KeyThenNobody()
{
    Case("idle: a key keeps the answers, then nobody closes the questionnaire",
         [](Faults& faults, const std::string& caption) {
             KeptHandlers kept;
             Session s;
             const std::string answers = caption + " questionnaire";
             Drive(*Form1, caption, [](Plan& plan, int) { StartTurn(plan); });
             Drive(*InfoForm, caption + " introduction", [](Plan& plan, int) {
                 plan.Keys("alt+F4");
                 plan.Click(InfoForm->CloseButton);
             });
             InfoForm->CloseButton.OnClick = [&] { s.introductionStayed = InfoForm->Visible(); };
             Drive(*AnswersForm, answers, [&](Plan& plan, int) {
                 plan.Keys("alt+F4");
                 plan.ClickIn(AnswersForm->Panel2, AnswersForm->AnswerRadio(1));
             });
             // Ticking the first answer sets the clock going; ticking the second after the notice, again.
             auto& first = AnswersForm->AnswerRadio(1);
             auto& second = AnswersForm->AnswerRadio(2);
             const auto firstUp = first.OnMouseUp, secondUp = second.OnMouseUp;
             first.OnMouseUp = [&](ui::MouseButton b) {
                 firstUp(b);
                 s.questionnaireStayed = AnswersForm->Visible();
                 SetSpeed(Fast);
             };
             second.OnMouseUp = [&](ui::MouseButton b) {
                 // Before the rule of a single choice takes the first tick away.
                 s.firstStillTicked = first.Checked();
                 secondUp(b);
                 SetSpeed(Fast);
             };
             Drive(*IdleForm, caption + " notice", [&](Plan& plan, int showing) {
                 ++s.notices;
                 if (showing == 1) {
                     // In real time now, so that the key comes well within the count.
                     SetSpeed(1);
                     s.firstNotice = IdleForm->IdleLabel.Caption();
                     plan.Keys("a");
                     plan.Goes(Text(caption + " notice"));
                     Plan questionnaire(*AnswersForm);
                     questionnaire.ClickIn(AnswersForm->Panel2, AnswersForm->AnswerRadio(2));
                     plan.steps.insert(plan.steps.end(), questionnaire.steps.begin(), questionnaire.steps.end());
                 } else {
                     SetSpeed(Counting);
                     LeaveSession(plan, caption + " notice 2", answers);
                 }
             });
             DriveExit(caption);
             RunSession();
             first.OnMouseUp = firstUp;
             second.OnMouseUp = secondUp;
             InfoForm->CloseButton.OnClick = nullptr;

             faults.Expect("Alt+F4 left the introduction", s.introductionStayed);
             faults.Expect("Alt+F4 left the questionnaire", s.questionnaireStayed);
             faults.Expect("the first notice", s.firstNotice, IdleNoticeText(30));
             faults.Expect("the notices", s.notices, 2);
             faults.Expect("the answer kept after the key", s.firstStillTicked);
             faults.Expect("the turn dropped", TurnDropped());
             faults.Expect("the questionnaire closed", !AnswersForm->Visible());
             faults.Expect("result files", ResultFiles(), 0);
             faults.Expect("the age cleared", Form1->YearsBox.ItemIndex(), -1);
             faults.Expect("the start form ended by the exit code", !Form1->Visible());
         });
}

// The notice over a window the questionnaire opened, and nobody: the window closes, then the questionnaire.
void NobodyOver(const std::string& name, bool freeText)
{
    Case("idle: nobody, over the " + name, [&](Faults& faults, const std::string& caption) {
        KeptHandlers kept;
        const std::string answers = caption + " questionnaire";
        bool buttonsBack = false;
        Drive(*Form1, caption, [](Plan& plan, int) { StartTurn(plan); });
        Drive(*InfoForm, caption + " introduction", [](Plan& plan, int) { plan.Click(InfoForm->CloseButton); });
        Drive(*AnswersForm, answers, [&](Plan& plan, int) {
            if (freeText)
                plan.ClickIn(AnswersForm->Panel2, AnswersForm->AnswerRadio(7));
            else
                plan.ClickIn(AnswersForm->Panel3, AnswersForm->ExitBut);
        });
        auto& exit = AnswersForm->ExitBut;
        const auto exitClick = exit.OnClick;
        exit.OnClick = [&] {
            SetSpeed(Fast);
            exitClick();
            buttonsBack = exit.Enabled() && AnswersForm->PrevBut.Enabled() && AnswersForm->NextBut.Enabled();
        };
        Drive(*OtvetForm, caption + " free text", [&](Plan&, int) { SetSpeed(Fast); });
        Drive(*IdleForm, caption + " notice", [&](Plan& plan, int) {
            SetSpeed(Counting);
            LeaveSession(plan, caption + " notice", answers);
        });
        DriveExit(caption);
        RunSession();
        exit.OnClick = exitClick;

        if (!freeText)
            faults.Expect("the exit warning's caller went on: buttons enabled again", buttonsBack);
        faults.Expect("the free-text dialog closed", !OtvetForm->Visible());
        faults.Expect("the turn dropped", TurnDropped());
        faults.Expect("the questionnaire closed", !AnswersForm->Visible());
        faults.Expect("result files", ResultFiles(), 0);
        faults.Expect("the start form ended by the exit code", !Form1->Visible());
    });
}

} // namespace

int main(int argc, char** argv)
{
    driver::Log.open("kiosk.log", std::ios::binary | std::ios::trunc);
    if (argc > 1)
        driver::Only = argv[1];
    IdleClock = Now;
    IdleTickMilliseconds = 20;
    ui::Application application(argc, argv);
    Kiosk kiosk(application, {true, 1, ExitCode});
    CreateForms(application);
    kiosk.FormsCreated();
    MaskedCode();
    KeyThenNobody();
    NobodyOver("exit warning", false);
    // A questionnaire whose first question asks for text in its seventh row.
    QuestionnaireSource = [](int) { return fixtures::Source(fixtures::Kinds); };
    NobodyOver("free-text dialog", true);
    return driver::Finish();
}
