// What the numbers and positions of a result file are called, for whoever shows them: the territory and age
// names and the label of a question, all in UTF-8 as reports, tables and messages take them.
#pragma once

#include "catalogue/Question.h"

#include <string>
#include <string_view>

// The territory of a 1-based number as the start form lists it; empty outside 1..40.
std::string TerritoryName(int number);
// What an age code stands for: "12 лет (6 класс)", "возраст не спрашивался"; empty outside 1..25.
std::string AgeDescription(int ageCode);

// The label that a question shows at the start of its text, such as "Вопрос 8б."; for the closing remarks, which
// have none, their title ("Замечания и предложения").
std::u16string QuestionLabelOf(const TQuestion& question);
// The label of a question of a questionnaire; empty for a code without a questionnaire or a position outside it.
std::string QuestionLabel(int code, int question);
