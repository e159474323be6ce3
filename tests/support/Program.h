// The program's own forms in a test program: created as the program creates them, the seams a test may swap,
// and the current respondent's result list.
#pragma once

#include "engine/AnswerForm.h"
#include "engine/Otvet.h"
#include "platform/Dialogs.h"
#include "start/InfoUnit.h"
#include "start/Program.h"
#include "start/TestUnit.h"
#include "support/Files.h"
#include "support/GuiTest.h"
#include "support/Texts.h"
#include "support/Widgets.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace testing {

// Creates the application object and the program's four forms with the program's own CreateForms.
void CreateProgram();
// Destroys them again.
void DestroyProgram();

// The current respondent's result lines; none when there is no list.
QStringList ResultLineTexts();

// Takes a seam's value when it is made and puts it back when it goes, whatever was set in between.
template <class Seam> class SeamGuard {
public:
    explicit SeamGuard(Seam& seam) : seam_(seam), saved_(seam) {}
    ~SeamGuard() { seam_ = std::move(saved_); }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;

private:
    Seam& seam_;
    Seam saved_;
};

// The questionnaire form's seams: where it takes a questionnaire from, and its clock and namer for the file name.
struct SeamsGuard {
    SeamGuard<decltype(QuestionnaireSource)> Source{QuestionnaireSource};
    SeamGuard<decltype(ResultClock)> Clock{ResultClock};
    SeamGuard<decltype(ResultFileNamer)> Namer{ResultFileNamer};
};

// The fixture base of the test programs that drive the program's forms. initTestCase() creates the forms and
// cleanupTestCase() destroys them; whatever a test sets of the seams is undone when the test ends, and whatever
// the program's own initTestCase() sets, when the program ends. A test program's slot of the same name calls
// the one here: initTestCase() and init() first, cleanup() and cleanupTestCase() last.
class ProgramTest : public GuiTest {
    Q_OBJECT

protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

private:
    std::optional<SeamsGuard> programSeams_;
    std::optional<SeamsGuard> testSeams_;
};

} // namespace testing
