#include "support/Fixtures.h"

#include "catalogue/Builders.h"
#include "engine/AnswerForm.h"

#include <map>

namespace fixtures {

namespace {

using Options = std::initializer_list<std::u16string_view>;

TQuestion Record(std::u16string_view kind, std::u16string_view label, std::u16string_view choices, Options options,
                 std::u16string_view comment = u"")
{
    return MakeRecord(kind, QuestionText(label, u"Формулировка вопроса " + std::u16string(label)), comment, choices,
                      std::span<const std::u16string_view>(options.begin(), options.size()));
}

Questionnaire MakeKinds()
{
    Questionnaire q{u"Проверка видов вопросов", {}};
    // 0: single choice with the follow-up as option 7
    q.Records.push_back(Record(qkSingle, u"1", CheckBoxMarker,
                               {u"да", u"скорее да, чем нет", u"и да, и нет", u"скорее нет, чем да", u"нет",
                                u"затрудняюсь ответить", u"Текст|Почему?"}));
    // 1: single choice whose last alternative asks for text
    q.Records.push_back(
        Record(qkSingle, u"2", CheckBoxMarker, {u"во Дворце", u"в Центре", u"Текст|в другом УДО (указать)"}));
    // 2: multiple choice ending with free text
    q.Records.push_back(Record(qkMulti, u"3", CheckBoxMarker,
                               {u"первое", u"второе", u"третье", u"четвертое", u"Текст|другое"}, MultiChoiceNote));
    // 3: rating grid
    q.Records.push_back(Record(qkScale, u"4", ImportanceScale, {u"качество", u"доступность", u"удобство"}));
    // 4: ranking with a free-text row
    q.Records.push_back(Record(qkRank, u"5", RankList7,
                               {u"а", u"б", u"в", u"г", u"д", u"е", u"ж", u"Текст|другое(указать)"}, RankNote7));
    // 5: either no or yes
    q.Records.push_back(
        Record(qkNoOrYes, u"6", CheckBoxMarker,
               {u"нет, не испытывает", u"да, высокая нагрузка", u"да, трудности в общении", u"Текст|да, другое"},
               NoOrYesNote));
    // 6: "Почему?" on a kind other than single choice is an ordinary free-text row
    q.Records.push_back(Record(qkMulti, u"7", CheckBoxMarker, {u"одно", u"другое", u"Текст|Почему?"}, MultiChoiceNote));
    // 7: closing remarks
    q.Records.push_back(ClosingRemarksRecord());
    return q;
}

Questionnaire MakeLists()
{
    Questionnaire q{u"Проверка списков", {}};
    // 0: the marker in lower case is a list of two items
    q.Records.push_back(Record(qkScale, u"1", u"да|нет", {u"строка"}));
    // 1: two adjacent separators give an empty middle item; a trailing separator an empty last item
    q.Records.push_back(Record(qkScale, u"2", u"a||b", {u"строка"}));
    q.Records.push_back(Record(qkScale, u"3", u"a|", {u"строка"}));
    // 3: the marker with a trailing separator is a list too
    q.Records.push_back(Record(qkScale, u"4", u"Да|Нет|", {u"строка"}));
    // 4: free-text options: alone, and with the mark inside the option
    q.Records.push_back(Record(qkMulti, u"5", CheckBoxMarker, {u"обычный", u"Текст|"}));
    q.Records.push_back(Record(qkMulti, u"6", CheckBoxMarker, {u"обычный", u"мой Текст здесь"}));
    // 6: a free-text option on a list question is a check box among combo boxes
    q.Records.push_back(Record(qkScale, u"7", u"x|y", {u"строка", u"Текст|другое"}));
    // 7: one option, empty comment
    q.Records.push_back(Record(qkSingle, u"8", CheckBoxMarker, {u"единственный"}));
    return q;
}

Questionnaire MakeOne()
{
    Questionnaire q{u"Один вопрос", {}};
    q.Records.push_back(Record(qkSingle, u"1", CheckBoxMarker, {u"да", u"нет"}));
    return q;
}

// Statements 1..n, then the pair labelled n + 1 at positions n + 1 and n + 2, then one more statement.
Questionnaire MakePair(int statements)
{
    Questionnaire q{u"Проверка пар", {}};
    for (int i = 1; i <= statements; ++i)
        q.Records.push_back(StatementRecord(i, u"Утверждение " + std::u16string(1, char16_t(u'0' + i))));
    const std::u16string_view a[] = {u"первое", u"второе", u"Текст|другое"};
    const std::u16string_view b[] = {u"третье", u"четвертое", u"Текст|другое"};
    const std::u16string label(1, char16_t(u'0' + statements + 1));
    AppendPair(q.Records, label, u"Пара вопросов", u"- необходимо, так как:", a, u"- не нужно, так как:", b);
    q.Records.push_back(StatementRecord(statements + 3, u"Последнее утверждение"));
    return q;
}

// Statements at every position but 5 (multiple choice, free text in row 6) and 27 (a rating grid of three rows).
Questionnaire MakePositions()
{
    Questionnaire q{u"Проверка позиций", {}};
    for (int i = 1; i <= 28; ++i) {
        const std::string digits = std::to_string(i);
        const std::u16string number(digits.begin(), digits.end());
        if (i == 5) {
            q.Records.push_back(Record(
                qkMulti, number, CheckBoxMarker,
                {u"в школе", u"дома", u"у друзей", u"в библиотеке", u"в интернете", u"Текст|в другом месте (указать)"},
                MultiChoiceNote));
        } else if (i == 27) {
            q.Records.push_back(Record(qkScale, number, ImportanceScale, {u"оснащение", u"расписание", u"питание"}));
        } else {
            q.Records.push_back(StatementRecord(i, u"Утверждение номер " + number));
        }
    }
    return q;
}

} // namespace

const Questionnaire* Source(int code)
{
    static const std::map<int, Questionnaire> all = {{Kinds, MakeKinds()},     {Lists, MakeLists()},
                                                     {OneQuestion, MakeOne()}, {PairAt8, MakePair(7)},
                                                     {PairAt9, MakePair(8)},   {Positions, MakePositions()}};
    if (auto it = all.find(code); it != all.end())
        return &it->second;
    return FindQuestionnaire(code);
}

void Install() { QuestionnaireSource = Source; }

} // namespace fixtures
