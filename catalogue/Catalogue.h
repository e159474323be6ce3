// The built-in questionnaires, looked up by questionnaire code.
#pragma once

#include "catalogue/Question.h"

#include <string>
#include <vector>

struct Questionnaire {
    std::u16string Title;
    std::vector<TQuestion> Records; // record i is question screen i
};

// The questionnaire for code 10..36, or nullptr where the code has none (15, 21, 24 and any other).
const Questionnaire* FindQuestionnaire(int code);

// Every code that has a questionnaire, ascending.
std::vector<int> QuestionnaireCodes();
