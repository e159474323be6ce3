// The program as its entry starts it: its title and its four forms.
#pragma once

#include "platform/Controls.h"

// The program's title: the start form's caption and the caption of its own message and error boxes.
inline constexpr char16_t ProgramTitle[] = u"Программа электронного анкетирования";

// Whether CreateForms shows the start form: the program does, as soon as the form exists, so that a person
// sees it and can use it while the other forms are created; the tests show it themselves.
enum class StartForm { Hidden, ShownFirst };

// Sets the application title and creates the four forms in the program's order: the start form Form1 (the
// main form), AnswersForm, OtvetForm and InfoForm. They live as long as the application object. Behind a start
// form shown first the other three are created while the program is idle, so that a person's input is handled
// at once; what needs them waits for them with FinishForms.
void CreateForms(ui::Application& application, StartForm startForm = StartForm::Hidden);
// Has every form that CreateForms creates exist, made whole.
void FinishForms();
