// The questionnaire form: the question table, the screen, the rules, the answers and the result file.
#pragma once

#include "catalogue/Catalogue.h"
#include "platform/Controls.h"
#include "platform/System.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr int QuestionCapacity = 47;

// The questionnaire being answered; records after LastQuestion stay empty.
extern std::array<TQuestion, QuestionCapacity> Questions;
extern unsigned char LastQuestion;
extern int CurrentQuestion;
// The record at a position of the table (0-based): QuestionAt(CurrentQuestion) is the question on screen.
inline const TQuestion& QuestionAt(int position) { return Questions[static_cast<std::size_t>(position)]; }

// The questionnaire code of the current respondent, set by the start form.
extern unsigned char AnketaCode;
// The current respondent's result: four header lines, then the answer lines. The start form
// creates it anew for each respondent.
extern std::unique_ptr<std::vector<std::u16string>> ResultLines;

// Where the questionnaire form takes the questionnaire of a code from.
extern std::function<const Questionnaire*(int)> QuestionnaireSource;
// Where the result file takes its moment of saving from.
extern std::function<ui::DateTime()> ResultClock;
// How a moment of saving names the result file: ResultFileName.
extern std::function<std::u16string(const ui::DateTime&)> ResultFileNamer;

// The result file's name for a moment of saving: last digit of the day and of the hour, minute,
// second and the first two characters of the millisecond text, then ".dat".
std::u16string ResultFileName(const ui::DateTime& moment);
ui::DateTime AddMilliseconds(const ui::DateTime& moment, long long milliseconds);

// The working folder by its full path, as last seen (when the program started, when a questionnaire began and at
// each saving).
const std::filesystem::path& WorkingFolder();
// A path as text for a message; what of a name is not text shows as "?".
std::u16string PathText(const std::filesystem::path& path);

// Writes the bytes of a result file to a new file in the folder, named from the moment by ResultFileNamer; where a
// name is taken, from each later millisecond in turn. path is the last name tried.
ui::WriteResult WriteResultFile(const std::filesystem::path& folder, ui::DateTime moment, const std::string& bytes,
                                std::filesystem::path& path);

class TAnswersForm : public ui::Form {
public:
    TAnswersForm();

    void FormShow();
    void ShowQuestion();
    void RestoreAnswers();
    void CaptureAnswers();
    void NextButClick();
    void PrevButClick();
    void ExitButClick();
    // The rule for a mouse-button release on the check box of row r (1..14).
    void AnswerRadioMouseUp(int r);
    // The same rule for a toggle of that box from the keyboard.
    void AnswerRadioKeyToggle(int r);
    // Writes ResultLines to a new result file in the working folder, by the full path that folder had when it was
    // last seen; reports a failure (naming the file's full path) and returns false. Throws nothing.
    bool SaveResultFile();

    ui::CheckBox& AnswerRadio(int k) { return *radios_[static_cast<std::size_t>(k - 1)]; }
    ui::Label& Answer(int k) { return *labels_[static_cast<std::size_t>(k - 1)]; }
    ui::ComboBox& AnswerBox(int k) { return *boxes_[static_cast<std::size_t>(k - 1)]; }

    ui::Panel Panel1;
    ui::Label AnswerLabel;
    ui::Label CommentLabel;
    ui::Panel Panel2;
    ui::Panel Panel3;
    ui::Button PrevBut;
    ui::Button NextBut;
    ui::Button ExitBut;

private:
    void LoadAnketa(int code);
    bool ListCheck();
    bool RepeatCheck();
    bool AnswerCheck();
    bool ExclusionCheck();
    void Warn(const std::u16string& text);
    void DescribeScreen();

    std::array<std::unique_ptr<ui::Label>, AnswerRowCount> labels_;
    std::array<std::unique_ptr<ui::ComboBox>, AnswerRowCount> boxes_;
    std::array<std::unique_ptr<ui::CheckBox>, AnswerRowCount> radios_;
};

extern TAnswersForm* AnswersForm;
