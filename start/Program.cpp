/*
 * Shows the start form first and queues the other three as idle steps, or creates all four at
 * once; FinishForms runs what is still queued.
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
    if (startForm == StartForm::Hidden) {
        application.CreateForm(AnswersForm);
        application.CreateForm(OtvetForm);
        application.CreateForm(InfoForm);
        return;
    }
    application.ShowMainForm();
    // These steps run after this function has returned, so the application object must outlive
    // them.
    application.WhenIdle([&application] { application.CreateForm(AnswersForm); });
    application.WhenIdle([&application] { application.CreateForm(OtvetForm); });
    application.WhenIdle([&application] { application.CreateForm(InfoForm); });
}

void FinishForms() { ui::Application::FinishIdleSteps(); }
