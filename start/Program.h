// The program as its entry starts it: its title and its four forms.
#pragma once

#include "platform/Controls.h"

// The program's title: the start form's caption and the caption of its own message and error boxes.
inline constexpr char16_t ProgramTitle[] = u"Программа электронного анкетирования";

// Sets the application title and creates the four forms in the program's order: the start form Form1 (the
// main form), AnswersForm, OtvetForm and InfoForm. They live as long as the application object.
void CreateForms(ui::Application& application);
