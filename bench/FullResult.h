// What the benchmarks of the screen changes show: the screens they change to, with a complete result list.
#pragma once

#include "engine/AnswerForm.h"

#include <memory>
#include <string>
#include <vector>

// The student edition's questionnaire, and a statement of it.
inline constexpr int StudentCode = 30;
inline constexpr int StatementQuestion = 2;
// The questionnaire with the 14-row rating grid, and the grid's position.
inline constexpr int GridCode = 10;
inline constexpr int GridQuestion = 26;

// A complete result list for a questionnaire: an answer in the first row of every check-box question, and
// an item in every row of every list question.
inline std::unique_ptr<std::vector<std::u16string>> FullResult(int code)
{
    auto lines = std::make_unique<std::vector<std::u16string>>(
        std::vector<std::u16string>{u"21.12.2026", Decimal(code), u"15", u"7"});
    const Questionnaire& questionnaire = *FindQuestionnaire(code);
    for (std::size_t i = 0; i < questionnaire.Records.size(); ++i) {
        const TQuestion& q = questionnaire.Records[i];
        const std::u16string prefix = Decimal(static_cast<int>(i) + 1) + u",";
        if (IsCheckBoxList(q.Choices())) {
            lines->push_back(prefix + u"1,1");
            continue;
        }
        const int items = static_cast<int>(SplitList(q.Choices()).size());
        for (int k = 1; k <= q.OptionCount(); ++k)
            if (!IsFreeText(q.Option(k)))
                lines->push_back(prefix + Decimal(k) + u"," + Decimal((k - 1) % items + 1));
    }
    return lines;
}
