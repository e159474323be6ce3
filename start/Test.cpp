// The program entry of an edition: the edition constants come from the build.
#include "engine/AnswerForm.h"
#include "start/FolderCheck.h"
#include "start/Program.h"
#include "start/TestUnit.h" // declares the edition constants defined here

const int EditionAnketaIndex = EDITION_ANKETA_INDEX;
const int EditionCategoryIndex = EDITION_CATEGORY_INDEX;

int main(int argc, char** argv)
{
    ui::Application application(argc, argv);
    CreateForms(application, StartForm::ShownFirst);
    CheckWorkingFolder(*Form1, WorkingFolder());
    return application.Run();
}
