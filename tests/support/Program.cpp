#include "support/Program.h"

namespace testing {

namespace {
ui::Application* application = nullptr;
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

void ProgramTest::initTestCase()
{
    programSeams_.emplace();
    CreateProgram();
}

void ProgramTest::cleanupTestCase()
{
    DestroyProgram();
    programSeams_.reset();
}

void ProgramTest::init() { testSeams_.emplace(); }

void ProgramTest::cleanup()
{
    testSeams_.reset();
    GuiTest::cleanup();
}

} // namespace testing
