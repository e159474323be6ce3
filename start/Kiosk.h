// The program's options for an unattended survey computer: the command line, the idle reset, the lock against
// leaving, and the count of saved questionnaires on the start form.
#pragma once

#include "platform/Controls.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ProgramOptions {
    bool Kiosk = false;
    int IdleMinutes = 0; // 0: no idle reset
    std::u16string ExitCode;
};

struct CommandLine {
    enum class Action { Run, Help, Error };
    Action What = Action::Run;
    ProgramOptions Options;
    std::u16string Message; // the help or the error, for Help and Error
};

// The program's command line (the arguments after its name).
CommandLine ParseCommandLine(const std::vector<std::u16string>& arguments);
// The program's exit status for an invalid command line.
inline constexpr int CommandLineErrorStatus = 2;

extern const std::u16string_view HelpText;
// The notice that counts down, for the seconds left.
std::u16string IdleNoticeText(int seconds);
inline constexpr int IdleNoticeSeconds = 30;

// Where the idle reset reads the time from: milliseconds on a clock that never goes back; and how often it looks.
extern std::function<long long()> IdleClock;
extern int IdleTickMilliseconds;

// The notice over the introduction or the questionnaire when nobody has touched keyboard or mouse for a while.
class TIdleForm : public ui::Form {
public:
    TIdleForm();
    ui::Label IdleLabel;
};

// The staff's way out of a locked program: the exit code.
class TExitForm : public ui::Form {
public:
    explicit TExitForm(std::u16string code);
    void OkButtonClick();

    ui::Label CodeLabel;
    ui::Edit CodeEdit;
    ui::Button OkButton;
    ui::Button CancelButton;

private:
    std::u16string code_;
};

// The options at work while it lives: made after the application object and before the forms, so that the forms
// stand over the backdrop from the start; FormsCreated() once they exist. Without options it does nothing.
class Kiosk {
public:
    Kiosk(ui::Application& application, const ProgramOptions& options);
    ~Kiosk();
    Kiosk(const Kiosk&) = delete;
    Kiosk& operator=(const Kiosk&) = delete;

    void FormsCreated();
};

// The notice and the exit form, while a Kiosk has them; the count line on the start form.
extern TIdleForm* IdleForm;
extern TExitForm* ExitForm;
extern ui::Label* SavedLabel;

// What the start button tells the options of a respondent's turn: it begins; whether the idle reset has dropped it
// (the questionnaire is then not shown); the questionnaire was saved.
void TurnBegins();
bool TurnDropped();
void TurnSaved();
// What the exit button asks: whether the program may end now (in kiosk mode only after the exit code).
bool ExitAllowed();
