// The program entry of an edition: the edition constants come from the build.
#include "engine/AnswerForm.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "start/FolderCheck.h"
#include "start/Kiosk.h"
#include "start/Program.h"
#include "start/TestUnit.h" // declares the edition constants defined here

const int EditionAnketaIndex = EDITION_ANKETA_INDEX;
const int EditionCategoryIndex = EDITION_CATEGORY_INDEX;

int main(int argc, char** argv)
{
    ui::SetApplicationTitle(ProgramTitle);
    const CommandLine line = ParseCommandLine(ui::CommandLineArguments(argc, argv));
    if (line.What != CommandLine::Action::Run) {
        const bool error = line.What == CommandLine::Action::Error;
        ui::ShowCommandLineText(line.Message, error);
        return error ? CommandLineErrorStatus : 0;
    }
    ui::Application application(argc, argv);
    Kiosk kiosk(application, line.Options);
    CreateForms(application, StartForm::ShownFirst);
    kiosk.FormsCreated();
    CheckWorkingFolder(*Form1, WorkingFolder());
    return application.Run();
}
