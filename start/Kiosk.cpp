#include "start/Kiosk.h"

#include "engine/AnswerForm.h"
#include "engine/Otvet.h"
#include "platform/Dialogs.h"
#include "platform/Events.h"
#include "start/InfoUnit.h"
#include "start/TestUnit.h"

#include <algorithm>
#include <chrono>
#include <optional>

TIdleForm* IdleForm = nullptr;
TExitForm* ExitForm = nullptr;
ui::Label* SavedLabel = nullptr;

std::function<long long()> IdleClock = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
};
int IdleTickMilliseconds = 250;

// clang-format off
const std::u16string_view HelpText =
    u"Параметры запуска программы электронного анкетирования.\n"
    u"Без параметров программа работает как обычно.\n"
    u"\n"
    u"--idle-minutes N\n"
    u"    Если на введении или в анкете N минут (от 1 до 120) никто не трогает клавиатуру и мышь, программа "
    u"30 секунд показывает предупреждение; любая клавиша или щелчок оставляют ответы и продолжают анкету. "
    u"В конце отсчёта анкета закрывается без сохранения, как по кнопке \u00ABВыход\u00BB, и программа ждёт "
    u"следующего респондента.\n"
    u"\n"
    u"--kiosk --exit-code КОД\n"
    u"    Режим киоска. Окна программы стоят посреди экрана на синем фоне, который закрывает всё остальное; "
    u"кнопка закрытия окна и Alt+F4 не закрывают ни анкету, ни программу. Кнопка \u00ABВыход\u00BB стартовой формы "
    u"спрашивает код выхода (от 4 до 12 цифр) и завершает программу только после верного кода. "
    u"В правом верхнем углу стартовой формы видно, сколько анкет сохранено с запуска программы.\n"
    u"\n"
    u"--help\n"
    u"    Эта справка.\n"
    u"\n"
    u"Пример: --kiosk --exit-code 2468 --idle-minutes 5";
// clang-format on

namespace {

constexpr char16_t ExitCaption[] = u"Выход из программы";
constexpr int MaxIdleMinutes = 120;

CommandLine Failed(const std::u16string& message)
{
    CommandLine line;
    line.What = CommandLine::Action::Error;
    line.Message = message + u"\nСписок параметров: --help.";
    return line;
}

std::optional<int> Minutes(const std::u16string& text)
{
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (value < 1 || value > MaxIdleMinutes)
        return std::nullopt;
    return value;
}

bool IsExitCode(const std::u16string& text)
{
    if (text.size() < 4 || text.size() > 12)
        return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// What the messages quote of an argument: nothing that could be the exit code or a slip of it, so that a message on
// the screen never gives the code away. An argument with a digit is not quoted (the code is all digits, and no
// option's name has one); for an option, only its name before '=' is.
std::u16string Quoted(std::u16string s)
{
    if (s.starts_with(u"-"))
        s.resize(std::min(s.size(), s.find(u'=')));
    for (char16_t c : s)
        if (c >= u'0' && c <= u'9')
            return {};
    return u": \u00AB" + s + u"\u00BB";
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::u16string>& arguments)
{
    CommandLine line;
    bool exitCodeGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::u16string name = arguments[i];
        std::optional<std::u16string> value;
        if (const std::size_t equals = name.find(u'='); name.starts_with(u"--") && equals != std::u16string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const bool takesValue = name == u"--idle-minutes" || name == u"--exit-code";
        if (takesValue && !value) {
            if (i + 1 == arguments.size())
                return Failed(u"Параметру " + name + u" нужно значение.");
            value = arguments[++i];
        }
        if ((name == u"--help" || name == u"--kiosk") && value)
            return Failed(u"Параметр " + name + u" указывается без значения.");
        if (name == u"--help") {
            line.What = CommandLine::Action::Help;
            line.Message = HelpText;
            return line;
        } else if (name == u"--kiosk") {
            line.Options.Kiosk = true;
        } else if (name == u"--idle-minutes") {
            const std::optional<int> minutes = Minutes(*value);
            if (!minutes)
                return Failed(u"Неверное число минут" + Quoted(*value) + u". Нужно целое число от 1 до 120.");
            line.Options.IdleMinutes = *minutes;
        } else if (name == u"--exit-code") {
            if (!IsExitCode(*value))
                return Failed(u"Неверный код выхода. Нужно от 4 до 12 цифр.");
            line.Options.ExitCode = *value;
            exitCodeGiven = true;
        } else {
            return Failed(u"Неизвестный параметр" + Quoted(arguments[i]) + u".");
        }
    }
    if (line.Options.Kiosk && !exitCodeGiven)
        return Failed(u"Для режима киоска (--kiosk) нужен код выхода: --exit-code КОД.");
    if (!line.Options.Kiosk && exitCodeGiven)
        return Failed(u"Код выхода (--exit-code) нужен только в режиме киоска (--kiosk).");
    return line;
}

std::u16string IdleNoticeText(int seconds)
{
    const std::string number = std::to_string(seconds);
    return u"Анкета будет закрыта через " + std::u16string(number.begin(), number.end()) +
           u" с. Нажмите любую клавишу, чтобы продолжить.";
}

TIdleForm::TIdleForm() : ui::Form("IdleForm"), IdleLabel(*this, "IdleLabel", {16, 16, 388, 88})
{
    SetCaption(u"Вы ещё здесь?");
    SetClientSize(420, 120);
    SetDialogBorder(true);
    SetBackground(ui::colors::White);
    IdleLabel.SetFont({u"MS Sans Serif", 16, true});
    IdleLabel.SetTextColor(ui::colors::Navy);
    IdleLabel.SetWordWrap(true);
    IdleLabel.SetAlignment(ui::HAlign::Center, true);
    IdleLabel.SetCaption(IdleNoticeText(IdleNoticeSeconds));
}

TExitForm::TExitForm(std::u16string code)
    : ui::Form("ExitForm"), CodeLabel(*this, "CodeLabel", {16, 20, 0, 0}, u"Код выхода для организатора:"),
      CodeEdit(*this, "CodeEdit", {16, 44, 248, 24}), OkButton(*this, "OkButton", {16, 84, 120, 30}, u"ОК"),
      CancelButton(*this, "CancelButton", {144, 84, 120, 30}, u"Отмена"), code_(std::move(code))
{
    SetCaption(ExitCaption);
    SetClientSize(280, 130);
    SetDialogBorder(true);
    SetBackground(ui::SystemHighlight3D());
    for (ui::Control* c : std::initializer_list<ui::Control*>{&CodeLabel, &CodeEdit, &OkButton, &CancelButton})
        c->SetFont({u"MS Sans Serif", 13});
    CodeEdit.SetAccessibleName(CodeLabel.Caption());
    // A pupil beside the organiser must not read the code off the screen.
    CodeEdit.SetMasked(true);
    CodeLabel.SetFocusControl(&CodeEdit);
    OkButton.SetDefault(true);
    OkButton.OnClick = [this] { OkButtonClick(); };
    CancelButton.SetModalResult(ui::ModalResult::Cancel);
    SetTabOrder({&CodeEdit, &OkButton, &CancelButton});
    OnShow = [this] {
        CodeEdit.SetText({});
        CodeEdit.SetFocus();
    };
}

void TExitForm::OkButtonClick()
{
    if (CodeEdit.Text() == code_) {
        SetModalResult(ui::ModalResult::Ok);
        return;
    }
    ui::MessageBox(*this, u"Неверный код выхода.", ExitCaption, ui::Buttons::Ok);
    CodeEdit.SetText({});
    CodeEdit.SetFocus();
}

namespace {

// The idle reset: a timer that looks at the time since a person last touched keyboard or mouse while the
// introduction or the questionnaire is up, the notice that counts down, and the unwinding of the modal forms and
// message boxes when the count reaches zero.
class IdleWatch {
public:
    explicit IdleWatch(int minutes) : idle_(minutes * 60'000LL), lastInput_(IdleClock())
    {
        timer_.OnTimer = [this] { Tick(); };
        timer_.Start(IdleTickMilliseconds);
        ui::SetInputWatch([this](ui::Input input) { return Seen(input); });
    }
    ~IdleWatch()
    {
        ui::SetInputWatch({});
        timer_.Stop();
    }

    bool Dropped() const { return dropped_; }
    // A new turn begins on the start form, which is usable only once every window of the last turn has gone: what
    // the unwinding would still close is the new respondent's.
    void TurnBegins()
    {
        dropped_ = false;
        unwinding_ = false;
    }

private:
    static bool Visible(ui::Form* form) { return form && form->Visible(); }
    static bool RespondentAt() { return Visible(InfoForm) || Visible(AnswersForm); }

    bool Seen(ui::Input input)
    {
        if (!noticeUp_) {
            lastInput_ = IdleClock();
            return false;
        }
        // While the notice is up, what a person does only takes it away; a press is let go of on it first.
        if (input == ui::Input::KeyPress || input == ui::Input::ButtonRelease || input == ui::Input::Wheel)
            IdleForm->SetModalResult(ui::ModalResult::Ok);
        return input != ui::Input::Motion;
    }

    // Runs again inside the notice's own modal loop, and inside the loops the unwinding ends.
    void Tick()
    {
        const long long now = IdleClock();
        if (noticeUp_) {
            Count(now);
            return;
        }
        if (unwinding_) {
            Unwind();
            return;
        }
        if (!RespondentAt() || !IdleForm) {
            lastInput_ = now;
            return;
        }
        if (now - lastInput_ < idle_)
            return;
        noticeUp_ = true;
        expired_ = false;
        noticeStart_ = now;
        Count(now);
        IdleForm->ShowModal();
        noticeUp_ = false;
        lastInput_ = IdleClock();
        if (expired_) {
            dropped_ = true;
            unwinding_ = true;
            Unwind();
        }
    }

    void Count(long long now)
    {
        const long long left = IdleNoticeSeconds * 1000LL - (now - noticeStart_);
        if (left <= 0) {
            expired_ = true;
            IdleForm->SetModalResult(ui::ModalResult::Cancel);
            return;
        }
        IdleForm->IdleLabel.SetCaption(IdleNoticeText(static_cast<int>((left + 999) / 1000)));
    }

    // Every modal window the respondent's turn has open closes, innermost first as their loops return: message
    // boxes as by their close boxes (which asks for no saving), the forms with Cancel. The questionnaire closes as
    // after Exit with OK: nothing is captured or saved. Whatever a closing window's caller opens meanwhile is
    // closed at the next tick.
    void Unwind()
    {
        ui::CloseMessageBoxes();
        bool open = false;
        for (ui::Form* form : std::initializer_list<ui::Form*>{OtvetForm, InfoForm, AnswersForm})
            if (Visible(form)) {
                open = true;
                form->SetModalResult(ui::ModalResult::Cancel);
            }
        unwinding_ = open;
    }

    const long long idle_;
    ui::Timer timer_;
    long long lastInput_;
    long long noticeStart_ = 0;
    bool noticeUp_ = false;
    bool expired_ = false;
    bool unwinding_ = false;
    bool dropped_ = false;
};

struct KioskState {
    ProgramOptions options;
    std::unique_ptr<IdleWatch> watch;
    std::unique_ptr<TIdleForm> idleForm;
    std::unique_ptr<TExitForm> exitForm;
    std::unique_ptr<ui::Label> savedLabel;
    int saved = 0;
};
KioskState* state = nullptr;

void ShowSaved()
{
    const std::string number = std::to_string(state->saved);
    SavedLabel->SetCaption(u"Сохранено анкет: " + std::u16string(number.begin(), number.end()));
}

} // namespace

Kiosk::Kiosk(ui::Application& application, const ProgramOptions& options)
{
    state = new KioskState{options, {}, {}, {}, {}, 0};
    if (options.Kiosk) {
        application.ShowBackdrop(ui::colors::Navy);
        ui::SetCloseBoxesEnabled(false);
        state->exitForm = std::make_unique<TExitForm>(options.ExitCode);
        ExitForm = state->exitForm.get();
    }
    if (options.IdleMinutes > 0) {
        state->idleForm = std::make_unique<TIdleForm>();
        IdleForm = state->idleForm.get();
        state->watch = std::make_unique<IdleWatch>(options.IdleMinutes);
    }
}

Kiosk::~Kiosk()
{
    state->watch.reset();
    if (state->options.Kiosk)
        ui::SetCloseBoxesEnabled(true);
    IdleForm = nullptr;
    ExitForm = nullptr;
    SavedLabel = nullptr;
    delete state;
    state = nullptr;
}

void Kiosk::FormsCreated()
{
    if (!state->options.Kiosk || !Form1 || state->savedLabel)
        return;
    // A small grey line in the top right corner of the start form, under its heading, for the organiser.
    state->savedLabel = std::make_unique<ui::Label>(*Form1, "SavedLabel", ui::Rect{281, 46, 190, 16});
    SavedLabel = state->savedLabel.get();
    SavedLabel->SetFont({u"MS Sans Serif", 11});
    SavedLabel->SetTextColor(0x808080);
    SavedLabel->SetAlignment(ui::HAlign::Right, false);
    ShowSaved();
}

void TurnBegins()
{
    if (state && state->watch)
        state->watch->TurnBegins();
}

bool TurnDropped() { return state && state->watch && state->watch->Dropped(); }

void TurnSaved()
{
    if (!state)
        return;
    ++state->saved;
    if (SavedLabel)
        ShowSaved();
}

bool ExitAllowed() { return !ExitForm || ExitForm->ShowModal() == ui::ModalResult::Ok; }
