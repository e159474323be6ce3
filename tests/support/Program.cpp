#include "support/Program.h"

#include "support/Validation.h"

#include <QTest>

namespace testing {

namespace {
ui::Application* application = nullptr;
// What the validator found wrong with the result files saved during the current test.
QStringList invalidSavedFiles;
int argcStore = 1;
char programName[] = "anketa-test";
char* argvStore[] = {programName, nullptr};
} // namespace

void CreateProgram()
{
    application = new ui::Application(argcStore, argvStore);
    CreateForms(*application);
}

void DestroyProgram()
{
    delete application;
    application = nullptr;
    Form1 = nullptr;
    AnswersForm = nullptr;
    OtvetForm = nullptr;
    InfoForm = nullptr;
}

QStringList ResultLineTexts()
{
    QStringList lines;
    if (ResultLines)
        for (const auto& line : *ResultLines)
            lines << Q(line);
    return lines;
}

// Every result file saved in a test's folder must be one the validator accepts. A fixture questionnaire, which
// the catalogue does not hold, cannot be checked against it.
void CheckSavedFiles(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".dat")
            continue;
        QString report;
        if (PassesValidator(entry.path(), &report))
            continue;
        const results::CheckedFile checked = results::CheckResultFile(entry.path());
        const int code = checked.respondent.code;
        if (!FindQuestionnaire(code) && QuestionnaireSource(code))
            continue;
        invalidSavedFiles << report;
    }
}

void ProgramTest::initTestCase()
{
    programSeams_.emplace();
    CreateProgram();
    TempCurrentFolder::CheckBeforeRemoval(CheckSavedFiles);
}

void ProgramTest::cleanupTestCase()
{
    TempCurrentFolder::CheckBeforeRemoval({});
    DestroyProgram();
    programSeams_.reset();
}

void ProgramTest::init() { testSeams_.emplace(); }

void ProgramTest::cleanup()
{
    const QStringList invalid = std::exchange(invalidSavedFiles, {});
    testSeams_.reset();
    GuiTest::cleanup();
    QVERIFY2(invalid.isEmpty(),
             qPrintable(QStringLiteral("saved files the validator refuses:\n") + invalid.join(u'\n')));
}

} // namespace testing
