/*
 * Sets the application title and creates the forms in a fixed order, showing the main form before
 * the others are created when the caller asks.
 */
#include "start/Program.h"

#include "engine/AnswerForm.h"
#include "engine/Otvet.h"
#include "platform/Dialogs.h"
#include "start/InfoUnit.h"
#include "start/TestUnit.h"

void CreateForms(ui::Application& application, StartForm startForm)
{
    ui::SetApplicationTitle(ProgramTitle);
    application.CreateForm(Form1);
    if (startForm == StartForm::ShownFirst)
        application.ShowMainForm();
    application.CreateForm(AnswersForm);
    application.CreateForm(OtvetForm);
    application.CreateForm(InfoForm);
}
