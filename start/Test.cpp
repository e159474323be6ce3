// The program entry of an edition: the edition constants come from the build.
#include "engine/AnswerForm.h"
#include "platform/Dialogs.h"
#include "start/InfoUnit.h"
#include "engine/Otvet.h"
#include "start/TestUnit.h"

const int EditionAnketaIndex = EDITION_ANKETA_INDEX;
const int EditionCategoryIndex = EDITION_CATEGORY_INDEX;

int main(int argc, char** argv)
{
    ui::Application application(argc, argv);
    ui::SetApplicationTitle(u"Программа электронного анкетирования");
    application.CreateForm(Form1);
    application.CreateForm(AnswersForm);
    application.CreateForm(OtvetForm);
    application.CreateForm(InfoForm);
    return application.Run();
}
