#include "start/Program.h"

#include "engine/AnswerForm.h"
#include "engine/Otvet.h"
#include "platform/Dialogs.h"
#include "start/InfoUnit.h"
#include "start/TestUnit.h"

void CreateForms(ui::Application& application)
{
    ui::SetApplicationTitle(ProgramTitle);
    application.CreateForm(Form1);
    application.CreateForm(AnswersForm);
    application.CreateForm(OtvetForm);
    application.CreateForm(InfoForm);
}
