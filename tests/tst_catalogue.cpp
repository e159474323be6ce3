// The questionnaire catalogue, code by code and record by record.
#include "catalogue/Catalogue.h"
#include "catalogue/Cp1251.h"
#include "catalogue/Display.h"
#include "catalogue/Profile.h"
#include "support/Where.h"

#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using testing::Where;

using namespace Qt::StringLiterals;

namespace {

using Texts = std::vector<std::u16string_view>;

// The texts the questionnaires must carry, written out here rather than taken from the catalogue's own
// constants, so that a slip in those is caught too.
namespace expected {

// The answer scale of the social questionnaires, codes 19 to 36. It has five labels with a capital
// first letter and no "затрудняюсь ответить", which is why recordRules accepts five options for
// kind 1 beside the six of the other scales. Options are compared as whole lists, so order, case
// and blanks all count.
const Texts StatementScale{u"Да", u"Скорее да, чем нет", u"В зависимости от ситуации", u"Скорее нет, чем да", u"Нет"};
const Texts YesNoScale{u"да",  u"скорее да, чем нет",  u"и да, и нет", u"скорее нет, чем да",
                       u"нет", u"затрудняюсь ответить"};
// YesNoScale with a seventh, free-text option. recordRules allows seven options for kind 1 only
// when the seventh is this "Почему?" entry.
const Texts YesNoWhy{u"да",  u"скорее да, чем нет",   u"и да, и нет",  u"скорее нет, чем да",
                     u"нет", u"затрудняюсь ответить", u"Текст|Почему?"};
const Texts AgreeScale{u"полностью согласен",     u"в основном согласен",   u"частично согласен",
                       u"в основном не согласен", u"полностью не согласен", u"затрудняюсь ответить"};
// Takes the place of AgreeScale in the teacher's and educator's variants. The family tables name
// only AgreeScale, and satisfactionRecords swaps in this list.
const Texts AgreeScalePlural{u"полностью согласны",     u"в основном согласны",   u"частично согласны",
                             u"в основном не согласны", u"полностью не согласны", u"затрудняюсь ответить"};
const Texts LevelScale{u"высокий",         u"довольно высокий", u"на среднем уровне",
                       u"довольно низкий", u"низкий",           u"затрудняюсь ответить"};
// The quality scales hold the same five grades in the gender or number of the noun that is asked
// about, so a record with the right grades in the wrong form fails.
const Texts QualityScaleNeuter{
    u"отличное", u"хорошее", u"удовлетворительное", u"неудовлетворительное", u"недопустимое", u"затрудняюсь ответить"};
const Texts QualityScaleFeminine{
    u"отличная", u"хорошая", u"удовлетворительная", u"неудовлетворительная", u"недопустимая", u"затрудняюсь ответить"};
const Texts QualityScalePlural{
    u"отличные", u"хорошие", u"удовлетворительные", u"неудовлетворительные", u"недопустимые", u"затрудняюсь ответить"};
const Texts ConditionsScale{u"очень хорошие",        u"хорошие",      u"удовлетворительные",
                            u"неудовлетворительные", u"недопустимые", u"затрудняюсь ответить"};
const Texts MatchScale{u"полностью соответствует",     u"в основном соответствует",   u"частично соответствует",
                       u"в основном не соответствует", u"полностью не соответствует", u"затрудняюсь ответить"};
const Texts MatchScalePlural{u"полностью соответствуют",     u"в основном соответствуют",   u"частично соответствуют",
                             u"в основном не соответствуют", u"полностью не соответствуют", u"затрудняюсь ответить"};

// Three options with the last one free text, the shortest single-choice list that recordRules
// admits. The general-education list below has the same shape.
const Texts InstitutionsAdditional{u"во Дворце", u"в Центре", u"Текст|в другом УДО (указать)"};
// The two blanks after "в" are part of the expected value, since the options are compared without
// collapsing blanks.
const Texts InstitutionsGeneral{u"в  школе", u"в гимназии, лицее",
                                u"Текст|в другом учебном заведении (в каком именно?)"};
const Texts StudyLoad{
    u"очень высокий, невыполнимый", u"высокий, но выполнимый", u"нормальный, средний", u"низкий", u"очень низкий",
    u"затрудняюсь ответить"};
const Texts Plans{u"высшее образование",
                  u"высшее, если не получится - среднее профессиональное",
                  u"среднее профессиональное",
                  u"профессиональная подготовка на курсах",
                  u"среднее",
                  u"затрудняюсь ответить"};
// Differs from Plans in the fourth label alone: "профессиональную подготовку" instead of
// "профессиональная подготовка". satisfactionRecords puts it in place of Plans for the teacher.
const Texts PlansTeacher{u"высшее образование",
                         u"высшее, если не получится - среднее профессиональное",
                         u"среднее профессиональное",
                         u"профессиональную подготовку на курсах",
                         u"среднее",
                         u"затрудняюсь ответить"};

// The complete set of free-text options a record may end with. Membership is tested by exact text,
// so "другое(указать)" and "Другое (указать)" are separate entries, and a new spelling in the
// catalogue has to be added here as well.
const Texts FreeTextOptions{u"Текст|другое",
                            u"Текст|другое(указать)",
                            u"Текст|Другое (указать)",
                            u"Текст|да, другое",
                            u"Текст|Почему?",
                            u"Текст|Комментарий:",
                            u"Текст|в другом УДО (указать)",
                            u"Текст|в другом учебном заведении (в каком именно?)"};

// The choice list of the records that have neither an importance scale nor ranks: kinds 1, 2, 5
// and 6. Their real answers stand in the options.
constexpr std::u16string_view Marker = u"Да|Нет";
// The choice list of kind 3: six labels joined by "|", applied to each of the 13 or 14
// characteristics that the record lists as its options.
constexpr std::u16string_view ImportanceScale =
    u"очень важно|важно|в зависимости от ситуации|не важно|совершенно не важно|затрудняюсь ответить";
// Stands alone as the comment of a kind 2 record outside a pair. In a pair it follows the lead on
// a new line, or closes the wording where the row says the instruction is in the text.
constexpr std::u16string_view MultiChoiceNote = u"(можно выбрать несколько вариантов ответа)";
constexpr std::u16string_view NoOrYesNote =
    u"Ответьте либо \"нет\", либо выберите один(несколько) вариантов с ответом \"да\"";
// Begins with two CRs where a question would begin with "Вопрос ". That difference is what tells
// this screen from the second half of a pair, which has kind 5 too.
constexpr std::u16string_view RemarksText = u"\r\rЗамечания и предложения";
// The line break inside the note is a single CR, as recordRules allows no LF in any field of a
// record.
constexpr std::u16string_view RemarksNote =
    u"Если Вы хотите сообщить нам свои замечания и предложения о данном исследовании,\r"
    u"пожалуйста, выскажите Ваши мысли ниже.";
constexpr std::u16string_view RemarksOption = u"Текст|Комментарий:";
constexpr std::u16string_view WhyOption = u"Текст|Почему?";
constexpr std::u16string_view OtherOption = u"Текст|другое";

} // namespace expected

// The 24 codes that have a questionnaire. The gaps at 15, 21 and 24 are tested as absent in
// everyCode_data. The slots that loop over this array cover a new code only once it is added here.
constexpr int AllCodes[] = {10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 23,
                            25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
// The codes for which Facts holds a table. FamilyOf and RespondentOf tell these apart; a higher
// code would land in the general family, so the satisfaction slots loop over this array and not
// over AllCodes.
constexpr int SatisfactionCodes[] = {10, 11, 12, 13, 14, 16, 17, 18};
constexpr std::size_t MaxRecords = 46; // the 47-record table keeps the record after the last question empty

// The Cyrillic letters of the two halves of a pair.
constexpr char16_t FirstHalf = u'\u0430';  // а
constexpr char16_t SecondHalf = u'\u0431'; // б
constexpr std::u16string_view QuestionPrefix = u"Вопрос ";

// Passes the length explicitly, so the view need not end in a zero character. The tests compare
// QStrings rather than u16 strings because QCOMPARE can then print both values when they differ.
QString Qs(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string Us(const QString& s) { return s.toStdU16String(); }

// Widens the decimal digits one by one, which is valid because ASCII digits have the same values
// in UTF-16: 12 becomes u"12". questionTexts builds the expected labels from it.
std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

bool Contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != text.npos; }
// Looks for the word anywhere in the option, not only at its start. An option with the word in an
// unexpected place is thus still counted as free text and then fails the comparison with
// FreeTextOptions. The search is case-sensitive.
bool IsFreeTextOption(std::u16string_view option) { return Contains(option, u"Текст"); }
// Kind 5 alone is not enough, because the б half of a pair has it too. The half starts with
// "Вопрос ", the remarks screen with two CRs.
bool IsClosingRemarks(const TQuestion& q) { return q.Kind() == u"5" && q.Text().starts_with(u"\r\r"); }

// Options are numbered from 1 and read up to the first empty one or to AnswerRowCount. Anything
// after a gap is therefore invisible to the callers: with options 1, 2 and 4 filled the result has
// two entries. recordRules checks separately that no such gap exists.
QStringList OptionsOf(const TQuestion& q)
{
    QStringList options;
    for (int k = 1; k <= AnswerRowCount && !q.Option(k).empty(); ++k)
        options << Qs(q.Option(k));
    return options;
}
// Gives an expected list the same type as the result of OptionsOf, so that one QCOMPARE checks
// count, order and text together and names the first index that differs.
QStringList List(const Texts& texts)
{
    QStringList list;
    for (auto text : texts)
        list << Qs(text);
    return list;
}

// "Вопрос " + label + "." + CR CR + wording: the label and the wording.
std::u16string Label(const TQuestion& q)
{
    const auto& text = q.Text();
    // The first separator ends the label, so a later one inside the wording would stay part of the
    // wording.
    const auto end = text.find(u".\r\r");
    // A text of another form, such as the closing remarks, has no label. The empty result makes a
    // comparison with an expected number fail instead of cutting the text at a wrong place.
    if (!text.starts_with(QuestionPrefix) || end == text.npos)
        return {};
    // For "Вопрос 8а." the prefix takes 7 characters and the dot is at 9, so 2 characters are cut
    // out: "8а". The prefix contains no dot, so the end is never before its size and the
    // subtraction cannot wrap around.
    return text.substr(QuestionPrefix.size(), end - QuestionPrefix.size());
}
std::u16string Wording(const TQuestion& q)
{
    const auto& text = q.Text();
    // The prefix is not looked at here, only the separator. The 3 skips the dot and both CRs;
    // blanks after them are kept, so a wording that starts with a blank is returned with it.
    // Without a separator the result is empty, which callers must not mistake for a match between
    // two records.
    const auto start = text.find(u".\r\r");
    return start == text.npos ? std::u16string() : text.substr(start + 3);
}

// Blanks collapsed and case folded for Cyrillic and Latin letters: two statements that differ only so are
// the same statement to a respondent.
std::u16string Normalized(std::u16string_view text)
{
    std::u16string out;
    for (char16_t c : text) {
        // CR counts as a blank, so a line break and a space compare equal. A blank is added only
        // after a character that is not one, which drops leading blanks and shrinks runs: " Мой
        // Ребёнок " comes out as "мой ребенок".
        if (c == u' ' || c == u'\r') {
            if (!out.empty() && out.back() != u' ')
                out += u' ';
            continue;
        }
        // In both alphabets the small letter lies 32 above the capital: A to Z, and U+0410 to
        // U+042F for А to Я. Ё lies outside that range and has a branch of its own; both its cases
        // become е, so the phrases searched for in a normalised text must be written with е.
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        else if (c >= u'\u0410' && c <= u'\u042F')
            c = char16_t(c + 32);
        else if (c == u'\u0401' || c == u'\u0451')
            c = u'\u0435'; // ё as е
        out += c;
    }
    // The loop above leaves a blank at the end when the text ends in one.
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    return out;
}

// Shared by questionTexts and socialQuestionnaires. A failing QCOMPARE records the failure and
// returns from this function only, so the calling slot goes on with its own next statement.
void CheckClosingRemarks(const TQuestion& q)
{
    QCOMPARE(Qs(q.Kind()), QStringLiteral("5"));
    QCOMPARE(Qs(q.Text()), Qs(expected::RemarksText));
    QCOMPARE(Qs(q.Comment()), Qs(expected::RemarksNote));
    QCOMPARE(Qs(q.Choices()), Qs(expected::Marker));
    // Comparing the complete list also proves that the comment field is the only option.
    QCOMPARE(OptionsOf(q), QStringList{Qs(expected::RemarksOption)});
}

// The satisfaction families: the shape of every record and the pairs, as the parent's variant has them.
enum class Respondent { Parent, Teacher, Pupil };
// Codes 10 to 12, 13 and 14, and 16 to 18 in this order. The questionnaires of one family share a
// table in Facts, whoever answers them.
enum class Family { Additional, Preschool, General };

// What satisfactionRecords expects of one record. The kind is the character '1' to '6' itself and
// not a number; the option count includes the free-text option where there is one.
struct Shape {
    char16_t Kind;
    int Options;
    const Texts* Scale; // the labels of a single-choice record, or nullptr where only the number is fixed
};
// Takes the count from the list, so the two cannot disagree. Only the address of the list is
// stored: it must be one of the lists at namespace scope, because a temporary would leave the
// pointer dangling, and because satisfactionRecords recognises AgreeScale and Plans by their
// address.
Shape S(const Texts& labels) { return {u'1', int(labels.size()), &labels}; }
// For records whose option texts belong to the questionnaire itself. The null scale makes
// satisfactionRecords check the number of options only; samples of the texts are compared in
// satisfactionTextsVerbatim.
Shape K(char16_t kind, int options) { return {kind, options, nullptr}; }

// A question asked in two records, one for the reasons in favour and one for the reasons against.
// Records count from 0 while question numbers count from 1 and a pair uses up a single number, so
// the two drift apart: in the additional family record 7 is question 8, but record 10 is question
// 10.
struct Pair {
    int Record; // the а half; the б half follows
    // The question number without its letter. It is text because satisfactionPairs appends а or б
    // to it and compares the result with the label.
    std::u16string_view Number;
    // The first line of the half's comment, ahead of the note on multiple choice. These are the
    // parent's words; satisfactionPairs_data adapts them for the other respondents.
    std::u16string_view LeadA;
    std::u16string_view LeadB;
};

// The index in Records is the record number in the questionnaire. The second half of each pair
// must have kind 5 in Records, and no other record may have it, since satisfactionRecords checks
// the two against each other in both directions.
struct FamilyFacts {
    std::vector<Shape> Records;
    // The comment and the last option of the family's one ranking record, both compared character
    // for character, so blanks and brackets in them matter.
    std::u16string_view RankNote;
    std::u16string_view RankFreeText;
    std::vector<Pair> Pairs;
};

// Returns a reference to a table that lives until the program ends, so callers may keep it or loop
// over its members directly. All three tables are built on the first call, whichever family is
// asked for, as control passes each declaration before it reaches the switch.
const FamilyFacts& Facts(Family family)
{
    using namespace expected;
    // Being local, the table is built when a test first asks for it, by which time the label lists
    // at namespace scope are filled; S reads their sizes. The 33 shapes hold 20, 6, 1, 1, 4 and 1
    // records of kinds 1 to 6, the numbers everyCode_data gives for codes 10 to 12. Records 16 and
    // 18 are kind 2 without a second half and so do not appear among the pairs.
    static const FamilyFacts additional{
        {K(u'4', 8),                 // 0
         S(LevelScale),              // 1
         S(YesNoScale),              // 2
         S(ConditionsScale),         // 3
         S(YesNoScale),              // 4
         S(YesNoScale),              // 5
         S(AgreeScale),              // 6
         K(u'2', 5),                 // 7
         K(u'5', 5),                 // 8
         S(AgreeScale),              // 9
         K(u'2', 5),                 // 10
         K(u'5', 5),                 // 11
         S(AgreeScale),              // 12
         K(u'2', 5),                 // 13
         K(u'5', 5),                 // 14
         S(AgreeScale),              // 15
         K(u'2', 6),                 // 16
         S(AgreeScale),              // 17
         K(u'2', 6),                 // 18
         S(AgreeScale),              // 19
         K(u'2', 5),                 // 20
         K(u'5', 5),                 // 21
         S(MatchScale),              // 22
         K(u'6', 8),                 // 23
         S(YesNoScale),              // 24
         S(AgreeScale),              // 25
         K(u'3', 14),                // 26
         S(QualityScaleNeuter),      // 27
         S(YesNoScale),              // 28
         S(YesNoScale),              // 29
         S(YesNoWhy),                // 30
         S(YesNoScale),              // 31
         S(InstitutionsAdditional)}, // 32
        u"(расставьте все положения по степени значимости от 1(наиболее значимое) до  7 (наименее значимое)",
        u"Текст|другое(указать)",
        {{7, u"8", u"- такое взаимодействие необходимо, так как:", u"- такое взаимодействие не нужно, так как:"},
         {10, u"10",
          u"-подготовка к выбору будущей профессиональной деятельности в УДО необходима, так как в УДО Ваш ребёнок "
          u"имеет возможность:",
          u"- подготовка к выбору будущей профессиональной деятельности в УДО не нужна, так как:"},
         {13, u"12", u"-демонстрация достижений необходима, так как:",
          u"- демонстрация достижений  не нужна, так как:"},
         {20, u"18", u"-поддерживаю, так как инновации:", u"-не поддерживаю, так как инновации:"}}};
    // 31 shapes, two fewer than in the other families: 21, 5, 1, 1, 2 and 1 of kinds 1 to 6.
    // Record 21 is a kind 2 outside any pair although no single-choice record follows it. Record 0
    // has 8 options, seven to be ranked and the free text, in line with the "до 7" of the note.
    static const FamilyFacts preschool{
        {K(u'4', 8),              // 0
         S(LevelScale),           // 1
         S(AgreeScale),           // 2
         S(ConditionsScale),      // 3
         S(QualityScaleFeminine), // 4
         S(MatchScale),           // 5
         S(AgreeScale),           // 6
         K(u'2', 6),              // 7
         S(AgreeScale),           // 8
         K(u'2', 6),              // 9
         S(AgreeScale),           // 10
         K(u'2', 6),              // 11
         K(u'5', 6),              // 12
         S(YesNoScale),           // 13
         S(YesNoScale),           // 14
         S(AgreeScale),           // 15
         K(u'2', 6),              // 16
         K(u'5', 6),              // 17
         S(YesNoScale),           // 18
         S(AgreeScale),           // 19
         S(YesNoScale),           // 20
         K(u'2', 7),              // 21
         K(u'6', 7),              // 22
         S(YesNoScale),           // 23
         S(AgreeScale),           // 24
         S(YesNoScale),           // 25
         K(u'3', 13),             // 26
         S(QualityScaleNeuter),   // 27
         S(YesNoScale),           // 28
         S(YesNoScale),           // 29
         S(YesNoWhy)},            // 30
        u"(расставьте все положения по степени значимости от 1 (наиболее значимое) до 7 (наименее значимое))",
        u"Текст|Другое (указать)",
        {{11, u"12", u"- поддерживаю, так как инновации:", u"- не поддерживаю, так как инновации:"},
         {16, u"16", u"- поддерживаю, так как мероприятия:", u"- не поддерживаю, так как мероприятия:"}}};
    // 33 shapes: 21, 6, 1, 1, 3 and 1 of kinds 1 to 6. Record 0 has 9 options, so its ranks run to
    // 8, as the note says. Record 25 is the HealthRecord, whose nine options end without a free
    // text. Moving a record here means moving that constant and the pairs' record numbers with it.
    static const FamilyFacts general{
        {K(u'4', 9),              // 0
         S(LevelScale),           // 1
         S(AgreeScale),           // 2
         S(QualityScalePlural),   // 3
         S(YesNoScale),           // 4
         S(QualityScaleFeminine), // 5
         S(MatchScale),           // 6
         S(MatchScalePlural),     // 7
         K(u'2', 5),              // 8
         K(u'5', 5),              // 9
         S(AgreeScale),           // 10
         K(u'2', 6),              // 11
         S(AgreeScale),           // 12
         K(u'2', 6),              // 13
         S(AgreeScale),           // 14
         K(u'2', 5),              // 15
         K(u'5', 5),              // 16
         S(AgreeScale),           // 17
         K(u'2', 6),              // 18
         K(u'5', 6),              // 19
         S(StudyLoad),            // 20
         S(AgreeScale),           // 21
         S(Plans),                // 22
         K(u'6', 8),              // 23
         S(YesNoScale),           // 24
         K(u'2', 9),              // 25
         S(QualityScaleNeuter),   // 26
         K(u'3', 13),             // 27
         S(QualityScaleNeuter),   // 28
         S(YesNoScale),           // 29
         S(YesNoScale),           // 30
         S(YesNoWhy),             // 31
         S(InstitutionsGeneral)}, // 32
        u"(расставьте все положения по степени значимости от 1(наиболее значимое) до  8 (наименее значимое)",
        u"Текст|другое",
        {{8, u"9", u"- введение профильного обучения необходимо, так как оно:",
          u"- профильное обучение в ОУ не нужно, так как:"},
         {15, u"15", u"- поддерживаю, так как ЕГЭ:", u"-не поддерживаю, так как:"},
         {18, u"17", u"-поддерживаю, так как инновации:", u"- не поддерживаю, так как инновации:"}}};
    // There is no default label, so a compiler that checks switches over enums can report a family
    // added later and not handled here. General leaves the switch and is returned after it, which
    // gives every path a return value.
    switch (family) {
    case Family::Additional:
        return additional;
    case Family::Preschool:
        return preschool;
    case Family::General:
        break;
    }
    return general;
}

// Only meant for the codes in SatisfactionCodes. Whatever lies above 14 becomes General, including
// the social codes from 19 on, so a caller has to sort those out first.
Family FamilyOf(int code) { return code <= 12 ? Family::Additional : code <= 14 ? Family::Preschool : Family::General; }
// Teacher also stands for the educator of code 14. Codes 10, 13 and 16 reach the default and are
// parents; so would any code from 19 on, which is why parentWordingOnlyForParents_data uses this
// function below 19 only. The preschool family has no pupil.
Respondent RespondentOf(int code)
{
    switch (code) {
    case 11:
    case 14:
    case 17:
        return Respondent::Teacher;
    case 12:
    case 18:
        return Respondent::Pupil;
    default:
        return Respondent::Parent;
    }
}

// The general-education record on health activities: multiple choice without a free-text option.
constexpr int HealthRecord = 25;

// Words only a parent says, written as Normalized() leaves them (lower case, ё as е). A teacher, educator or
// pupil who reads one of them is reading the parent's text, e.g. where a variant fell back to it.
constexpr std::u16string_view ParentWording[] = {
    // the parent of their own child, in every case
    u"мой ребенок", u"моего ребенка", u"моему ребенку", u"моим ребенком", u"моем ребенке", u"мои дети", u"моих детей",
    u"моим детям", u"моими детьми", u"наш ребенок", u"нашего ребенка", u"нашему ребенку", u"нашим ребенком",
    u"нашем ребенке", u"наши дети", u"наших детей", u"нашим детям", u"нашими детьми", u"мой сын", u"моего сына",
    u"моему сыну", u"моим сыном", u"моем сыне", u"моя дочь", u"моей дочери", u"мою дочь", u"моей дочерью",
    u"я как родитель", u"меня как родителя", u"мне как родителю", u"мной как родителем", u"мы как родители",
    u"нас как родителей", u"нам как родителям",
    // the parent addressed about their child
    u"ваш ребенок", u"вашего ребенка", u"вашему ребенку", u"вашим ребенком", u"вашем ребенке", u"ваши дети",
    u"ваших детей", u"вашим детям", u"вашими детьми",
    // the parent's pronouns for a child of either gender: "ему (ей)", "его (ее)", "для него (нее)"
    u"(ей)", u"(ее)", u"(нее)"};

// Every parent's phrase in the question text, comment or options of a record, as "phrase (field)".
QStringList ParentWordingIn(const TQuestion& q)
{
    QStringList found;
    // Starts at 1 because field 0 is none of the text, comment or options that are searched.
    for (int field = 1; field < QuestionFieldCount; ++field) {
        if (field == 3)
            continue; // the choice list holds scale labels and numbers only
        // The blank put before the text, and before each phrase below, makes a phrase match at the
        // start of a word only: "мой" is not found in the tail of "самой", yet a phrase that opens
        // the field still is. The end is left open, so a comma or question mark after "ваш
        // ребенок" does no harm. The text has to be normalised first because the phrases are in
        // lower case with single blanks.
        const std::u16string text = u" " + Normalized(q.Fields[std::size_t(field)]);
        for (auto phrase : ParentWording)
            if (Contains(text, u" " + std::u16string(phrase)))
                found << QStringLiteral("%1 (field %2)").arg(Qs(phrase)).arg(field);
    }
    return found;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot that has the same name
// with _data added. The slots go from outline to detail: which codes exist and their size, the
// rules for any record, the numbering, then the exact contents of the two groups of
// questionnaires, and last ages and names. The class has no data members, so no slot depends on
// another having run.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Besides the codes in use, the table holds the gaps 15, 21 and 24 and the neighbours 9 and 37
    // of the range, so both finding and not finding are covered. In each row the six kind counts
    // add up to the number of records.
    void everyCode_data()
    {
        // The values streamed into a row must follow the order of these columns, and QFETCH in the
        // test must repeat each column's name and type.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title"); // empty where the code has no questionnaire
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<int>>("kinds"); // records of kind '1' .. '6'
        const auto row = [](int code, const QString& title, int records, QList<int> kinds) {
            QTest::addRow("%d", code) << code << title << records << kinds;
        };
        // An empty title is the sign for "no questionnaire"; the test then stops before it looks
        // at the count and the kinds.
        const auto none = [&](int code) { row(code, QString(), 0, {}); };
        none(9);
        // The fifth number is 4 because this family has four questions in two halves, each half а
        // being kind 2 and each half б kind 5. These questionnaires have no closing remarks, which
        // would add to the same count.
        row(10, QStringLiteral("Удовлетворенность качеством дополнительного образования Родитель"), 33,
            {20, 6, 1, 1, 4, 1});
        row(11, QStringLiteral("Удовлетворенность качеством дополнительного образования Педагог"), 33,
            {20, 6, 1, 1, 4, 1});
        row(12, QStringLiteral("Удовлетворенность качеством дополнительного образования Обучающиеся"), 33,
            {20, 6, 1, 1, 4, 1});
        row(13, QStringLiteral("Удовлетворенность качеством дошкольного образования Родитель"), 31,
            {21, 5, 1, 1, 2, 1});
        row(14, QStringLiteral("Удовлетворенность качеством дошкольного образования Воспитатель"), 31,
            {21, 5, 1, 1, 2, 1});
        none(15);
        row(16, QStringLiteral("Удовлетворенность качеством общего образования Родители"), 33, {21, 6, 1, 1, 3, 1});
        row(17, QStringLiteral("Удовлетворенность качеством общего образования Педагог"), 33, {21, 6, 1, 1, 3, 1});
        row(18, QStringLiteral("Удовлетворенность качеством общего образования Обучающиеся"), 33, {21, 6, 1, 1, 3, 1});
        // 24 statements of kind 1 and the closing remarks, the single kind 5. The other rows of
        // the social questionnaires follow the same pattern with 44 statements, except for the
        // pupils' codes 27, 30 and 33, which end with the last statement; code 27 has 30 of them.
        row(19, QStringLiteral("Социальный опыт ДОУ Родитель"), 25, {24, 0, 0, 0, 1, 0});
        row(20, QStringLiteral("Социальный опыт ДОУ Воспитатель"), 25, {24, 0, 0, 0, 1, 0});
        none(21);
        row(22, QStringLiteral("Социальный опыт 1кл Родитель"), 45, {44, 0, 0, 0, 1, 0});
        row(23, QStringLiteral("Социальный опыт 1кл Педагог"), 45, {44, 0, 0, 0, 1, 0});
        none(24);
        row(25, QStringLiteral("Социальный опыт 4кл Родитель"), 45, {44, 0, 0, 0, 1, 0});
        row(26, QStringLiteral("Социальный опыт 4кл Учитель"), 45, {44, 0, 0, 0, 1, 0});
        row(27, QStringLiteral("Социальный опыт 4кл Обучающийся"), 30, {30, 0, 0, 0, 0, 0});
        row(28, QStringLiteral("Социальный опыт 6кл Родитель"), 45, {44, 0, 0, 0, 1, 0});
        row(29, QStringLiteral("Социальный опыт 6кл Педагог"), 45, {44, 0, 0, 0, 1, 0});
        row(30, QStringLiteral("Социальный опыт 6кл Обучающийся"), 44, {44, 0, 0, 0, 0, 0});
        row(31, QStringLiteral("Социальный опыт 9кл Родитель"), 45, {44, 0, 0, 0, 1, 0});
        row(32, QStringLiteral("Социальный опыт 9кл Педагог"), 45, {44, 0, 0, 0, 1, 0});
        row(33, QStringLiteral("Социальный опыт 9кл Обучающийся"), 44, {44, 0, 0, 0, 0, 0});
        row(34, QStringLiteral("Социальный опыт 11кл Родители"), 45, {44, 0, 0, 0, 1, 0});
        row(35, QStringLiteral("Социальный опыт 11кл Педагог"), 45, {44, 0, 0, 0, 1, 0});
        row(36, QStringLiteral("Социальный опыт 11кл Обучающийся"), 45, {44, 0, 0, 0, 1, 0});
        none(37);
    }
    void everyCode()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(int, records);
        QFETCH(QList<int>, kinds);

        // The lookup and the list of codes are two ways to the same fact and must agree: a code is
        // found exactly when it is listed.
        const Questionnaire* q = FindQuestionnaire(code);
        const std::vector<int> codes = QuestionnaireCodes();
        const bool listed = std::find(codes.begin(), codes.end(), code) != codes.end();
        if (title.isEmpty()) {
            QVERIFY(!q);
            QVERIFY(!listed);
            return;
        }
        // A failed QVERIFY returns from the slot at once, so the lines below never use a null
        // pointer. The other slots rely on this in the same way.
        QVERIFY(q);
        QVERIFY(listed);
        QCOMPARE(Qs(q->Title), title);
        QCOMPARE(int(q->Records.size()), records);
        QList<int> counted(6, 0);
        for (const auto& record : q->Records) {
            // Must come before the next line reads character 0; an empty or longer kind ends the
            // test here.
            QCOMPARE(int(record.Kind().size()), 1);
            // Turns the character into an index from 0: '1' gives 0 and '5' gives 4. The range
            // check on the next line has to pass before the value is used to index the six
            // counters.
            const int kind = record.Kind()[0] - u'1';
            QVERIFY2(kind >= 0 && kind < 6, qPrintable(Qs(record.Kind())));
            ++counted[kind];
        }
        QCOMPARE(counted, kinds);
    }

    // One row per code, so a failure names the questionnaire and the rest are still tested.
    void recordRules_data()
    {
        QTest::addColumn<int>("code");
        for (int code : AllCodes)
            QTest::addRow("%d", code) << code;
    }
    // The rules every used record of the question table keeps, whatever its questionnaire.
    void recordRules()
    {
        QFETCH(int, code);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        // Guards the rest of the slot as well: with no records the loop would run zero times and
        // the test would pass without checking anything.
        QVERIFY(!q->Records.empty());
        QVERIFY(q->Records.size() <= MaxRecords);
        QVERIFY(IsCp1251(q->Title));
        for (std::size_t r = 0; r < q->Records.size(); ++r) {
            // A named object, so that it lives until the end of the iteration and spans every
            // check made on this record.
            const Where where(code, int(r));
            const TQuestion& record = q->Records[r];
            const std::u16string_view kind = record.Kind();
            // Later branches compare the kind with one-character strings and treat what is left
            // over as one group. That is sound only after this check has limited it to six values.
            QVERIFY(kind.size() == 1 && kind[0] >= u'1' && kind[0] <= u'6');
            QVERIFY(!record.Text().empty());
            QVERIFY(!record.Choices().empty());
            // Kind 5 is either the second half of a pair, which needs a record before it, or the
            // closing remarks, which stand last.
            if (r == 0)
                QVERIFY(kind != u"5");
            for (const auto& field : record.Fields) {
                QVERIFY2(IsCp1251(field), qPrintable(Qs(field)));
                // Line breaks in the catalogue are CR alone. The tests split and compare texts on
                // that basis, so an LF would be taken for an ordinary character.
                QVERIFY2(!Contains(field, u"\n"), qPrintable(Qs(field)));
            }

            const QStringList options = OptionsOf(record);
            const int n = int(options.size());
            QVERIFY(n >= 1);
            // OptionsOf stops at the first empty option, so n is only the true count if nothing
            // follows. If options 1, 2 and 4 were filled, n would be 2 and this loop would fail at
            // k = 4.
            for (int k = n + 1; k <= AnswerRowCount; ++k)
                QVERIFY2(record.Option(k).empty(), qPrintable(QStringLiteral("option %1 after a gap").arg(k)));
            // A set drops repeated texts, so its size equals n only when all options differ. The
            // comparison is exact: options that differ in case or blanks count as different.
            QCOMPARE(int(QSet<QString>(options.begin(), options.end()).size()), n);

            int freeTexts = 0;
            for (int k = 1; k <= n; ++k) {
                const std::u16string& option = record.Option(k);
                if (!IsFreeTextOption(option))
                    continue;
                ++freeTexts;
                // The free text has to be the last option, so a record with two of them already
                // fails at the first.
                QVERIFY2(k == n, qPrintable(QStringLiteral("free text in option %1 of %2").arg(k).arg(n)));
                QVERIFY2(std::find(expected::FreeTextOptions.begin(), expected::FreeTextOptions.end(), option) !=
                             expected::FreeTextOptions.end(),
                         qPrintable(Qs(option)));
                // Ties the "Почему?" option to the one list that has it, YesNoWhy: single choice,
                // position 7.
                if (option == expected::WhyOption)
                    QVERIFY(kind == u"1" && k == 7);
            }
            QVERIFY(freeTexts <= 1);

            if (kind == u"3") {
                QCOMPARE(Qs(record.Choices()), Qs(expected::ImportanceScale));
                QVERIFY(n == 13 || n == 14);
                QCOMPARE(freeTexts, 0);
            } else if (kind == u"4") {
                QCOMPARE(freeTexts, 1);
                // The options are the items to be ranked plus one free text, so 8 or 9 options
                // mean 7 or 8 ranks.
                QVERIFY(n - 1 == 7 || n - 1 == 8);
                // Builds the choice list from the number of options: with n = 8 the loop gives 1
                // to 7 and the expected text is "1|2|3|4|5|6|7". The free text is not ranked,
                // hence the bound below n.
                QStringList ranks;
                for (int rank = 1; rank < n; ++rank)
                    ranks << QString::number(rank);
                QCOMPARE(Qs(record.Choices()), ranks.join(u'|'));
            } else {
                QCOMPARE(Qs(record.Choices()), Qs(expected::Marker));
            }

            // Kinds 1 and 3 are understood without an instruction; the others must tell the
            // respondent how many answers to give or how to rank, so an empty comment is wrong
            // there.
            if (kind == u"1" || kind == u"3")
                QCOMPARE(Qs(record.Comment()), QString());
            else
                QVERIFY(!record.Comment().empty());
            // The sizes of the label lists in use: 3 for the institutions, 5 for the statement
            // scale, 6 for the scales ending in "затрудняюсь ответить", and 7 with the question
            // why.
            if (kind == u"1")
                QVERIFY2(n == 3 || n == 5 || n == 6 || (n == 7 && record.Option(7) == expected::WhyOption),
                         qPrintable(QString::number(n)));
            if (kind == u"6") {
                QCOMPARE(Qs(record.Comment()), Qs(expected::NoOrYesNote));
                QVERIFY(n == 7 || n == 8);
                // The note for this kind offers one "нет" or several "да", so option 1 has to be
                // the only refusal and the rest must affirm.
                QVERIFY2(record.Option(1).starts_with(u"нет,"), qPrintable(options.first()));
                // Stops before n because the last option starts with "Текст|" and not with "да,";
                // it is compared in full below. In the message k - 1 turns the option number,
                // counted from 1, into a list index.
                for (int k = 2; k < n; ++k)
                    QVERIFY2(record.Option(k).starts_with(u"да,"), qPrintable(options.at(k - 1)));
                QCOMPARE(options.last(), QStringLiteral("Текст|да, другое"));
            }
        }
    }

    void questionTexts_data()
    {
        QTest::addColumn<int>("code");
        for (int code : AllCodes)
            QTest::addRow("%d", code) << code;
    }
    // Labels counted from 1 in order, a pair's halves sharing their number; the closing remarks screen last and
    // unlabelled; no question asked twice.
    void questionTexts()
    {
        QFETCH(int, code);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        const auto& records = q->Records;
        // The number of the question last seen, which is not the record number: it stands still on
        // the second half of a pair.
        int number = 0;
        std::set<std::u16string> asked;
        for (std::size_t r = 0; r < records.size(); ++r) {
            const Where where(code, int(r));
            const TQuestion& record = records[r];
            // A leading CR marks the closing remarks. They have no label and no wording to
            // compare, so they are dealt with here and the loop moves on; the check on r makes
            // sure nothing comes after them.
            if (record.Text().starts_with(u"\r")) {
                QCOMPARE(r, records.size() - 1);
                CheckClosingRemarks(record);
                continue;
            }
            // The closing remarks have left the loop body above, so a kind 5 that gets here can
            // only be the second half of a pair.
            const bool second = record.Kind() == u"5";
            // A kind 2 record is a first half only if its partner follows. The test for the
            // closing remarks is needed because they are kind 5 as well: without it, a plain
            // multiple-choice record just before them would be expected to have an а. The bound on
            // r + 1 comes first so the last record does not read past the end.
            const bool first = record.Kind() == u"2" && r + 1 < records.size() && records[r + 1].Kind() == u"5" &&
                               !IsClosingRemarks(records[r + 1]);
            if (second) {
                QVERIFY(r > 0);
                QCOMPARE(Qs(records[r - 1].Kind()), QStringLiteral("2"));
            } else {
                // Only records that open a question advance the count. Records 7, 8 and 9 of code
                // 10 thus expect "8а", "8б" and "9".
                ++number;
            }
            std::u16string label = Number(number);
            if (first)
                label += FirstHalf;
            if (second)
                label += SecondHalf;
            const std::u16string prefix = std::u16string(QuestionPrefix) + label + u".\r\r";
            // Taking the start of a text shorter than the prefix gives just what is there, so such
            // a text fails the comparison. Once it has passed, the text is at least as long as the
            // prefix and the next line can cut it off without going out of range.
            QCOMPARE(Qs(record.Text().substr(0, prefix.size())), Qs(prefix));
            const std::u16string wording = record.Text().substr(prefix.size());
            QVERIFY(!wording.empty());
            // A third CR would mean an extra empty line between the label and the question.
            QVERIFY(wording.front() != u'\r');
            // A second half repeats the wording of its first half on purpose, so it is left out of
            // the set. For the rest, insert reports false when the normalised wording is already
            // there, which catches a repeat that differs in case, blanks or ё.
            if (!second)
                QVERIFY2(asked.insert(Normalized(wording)).second, qPrintable(Qs(wording)));
        }
    }

    // The number of statements is given apart from the closing remarks, so their sum has to match
    // the record count in everyCode_data: 24 and 1 make the 25 of code 19, 30 and 0 the 30 of code
    // 27.
    void socialQuestionnaires_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("statements");
        QTest::addColumn<bool>("closingRemarks");
        QTest::addColumn<QString>("firstStatement"); // empty where not fixed
        // Codes 19 and 22 open with the same statement, so it is written once.
        const QString preschoolAndYear1 =
            QStringLiteral("Имеет необходимые для обучения в школе знания и представления об окружающем мире");
        const auto row = [](int code, int statements, bool closing, const QString& first = {}) {
            QTest::addRow("%d", code) << code << statements << closing << first;
        };
        row(19, 24, true, preschoolAndYear1);
        row(20, 24, true);
        row(22, 44, true, preschoolAndYear1);
        row(23, 44, true);
        row(25, 44, true, QStringLiteral("Имеет хорошие знания по всем  предметам"));
        row(26, 44, true);
        row(27, 30, false);
        row(28, 44, true, QStringLiteral("Имеет хорошие и прочные знания по всем предметам"));
        row(29, 44, true, QStringLiteral("Имеют хорошие и прочные знания по всем предметам"));
        row(30, 44, false, QStringLiteral("Я имею хорошие и прочные знания по всем предметам"));
        row(31, 44, true, QStringLiteral("Имеет полные и глубокие знания в разных предметных областях"));
        row(32, 44, true);
        row(33, 44, false);
        row(34, 44, true, QStringLiteral("Имеет представление о целостной научной картине мира"));
        row(35, 44, true);
        // The one pupils' questionnaire of this group that ends with the closing remarks; codes
        // 27, 30 and 33 do not.
        row(36, 44, true);
    }
    void socialQuestionnaires()
    {
        QFETCH(int, code);
        QFETCH(int, statements);
        QFETCH(bool, closingRemarks);
        QFETCH(QString, firstStatement);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        // Settles the exact size first, so the loop below and the access to the first and last
        // record stay in range.
        QCOMPARE(int(q->Records.size()), statements + (closingRemarks ? 1 : 0));
        for (int r = 0; r < statements; ++r) {
            const Where where(code, r);
            const TQuestion& record = q->Records[std::size_t(r)];
            QCOMPARE(Qs(record.Kind()), QStringLiteral("1"));
            // With no pairs in these questionnaires the label is simply the record number plus
            // one, without a letter.
            QCOMPARE(Qs(Label(record)), QString::number(r + 1));
            QCOMPARE(Qs(record.Comment()), QString());
            QCOMPARE(Qs(record.Choices()), Qs(expected::Marker));
            QCOMPARE(OptionsOf(record), List(expected::StatementScale));
        }
        if (closingRemarks) {
            const Where where(code, statements);
            CheckClosingRemarks(q->Records.back());
        }
        // Skipped for the rows that leave the text out; for those the wording of the first record
        // is not compared in this slot.
        if (!firstStatement.isEmpty())
            QCOMPARE(Qs(Wording(q->Records.front())), firstStatement);
    }

    void socialStatementsVerbatim_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("statement");
        // The record number counts from 0, so the row 19/4 is the question with the label 5.
        const auto row = [](int code, int record, const QString& statement) {
            QTest::addRow("%d/%d", code, record) << code << record << statement;
        };
        row(19, 4, QStringLiteral("Знает много игр, умеет лепить, рисовать, петь, конструировать"));
        row(20, 4,
            QStringLiteral("Владеют приемами музыкальной, изобразительной деятельности, конструирования, "
                           "сюжетно-ролевой игры"));
        row(25, 2,
            QStringLiteral("Самостоятельно находит ответы на интересующие вопросы (в Интернете, в книгах и т.д.)"));
        row(27, 2, QStringLiteral("Мне нравится учиться, узнавать новое"));
        row(34, 20,
            QStringLiteral("Знает о профессиях, востребованных сегодня на рынке труда, требованиях, "
                           "предъявляемых к людям определенных профессий"));
        row(35, 20,
            QStringLiteral("Знают о многообразии современного мира профессий; профессиях, востребованных "
                           "сегодня на рынке труда, требованиях, предъявляемых к людям определенных профессий"));
        row(28, 3, QStringLiteral("Ему (ей) важно учиться, чтобы достичь успехов в будущем"));
        row(28, 6,
            QStringLiteral("Организует мероприятия, посвященные укреплению  здоровья (спортивные мероприятия, "
                           "игры и др.)"));
        // The blank at the start is expected, as are the double blanks in other rows. The test
        // compares the raw text, so tidying such a string here would make it fail.
        row(28, 8,
            QStringLiteral(" Знает, какими нравственными качествами необходимо обладать человеку,  живущему в "
                           "современном обществе"));
        row(28, 20, QStringLiteral("Имеет представление  о видах труда и различных профессиях"));
        row(28, 25, QStringLiteral("У него (нее) есть обязанности в школе и дома"));
        row(28, 28, QStringLiteral("Знает, как общаться  со взрослыми и сверстниками"));
        row(28, 31, QStringLiteral("Ему (ей) важно  понимать окружающих и быть правильно понятым (ой)"));
        row(28, 43, QStringLiteral("Считает необходимым бережное отношение к природе"));
        row(29, 3, QStringLiteral("Считают важным учиться, чтобы достичь успехов в будущем"));
        // The statement of row 28/8 in the plural and without the blank in front: the variants are
        // separate texts, so each has its own row.
        row(29, 8,
            QStringLiteral("Знают, какими нравственными качествами необходимо обладать человеку,  живущему в "
                           "современном обществе"));
        row(29, 15, QStringLiteral("Для них важно, чтобы мир вокруг был красивым"));
        row(29, 31, QStringLiteral("Им важно  понимать окружающих и быть правильно понятыми"));
        row(29, 38, QStringLiteral("Стараются  находить способы выполнить работу быстро и качественно"));
        row(30, 11,
            QStringLiteral("Я считаю необходимым  уважительно и доброжелательно относиться к окружающим людям"));
        // Ends in a blank that belongs to the expected text.
        row(30, 21, QStringLiteral("Я выполняю необходимую работу дома и в школе "));
        row(30, 28, QStringLiteral("Я знаю, как общаться со взрослыми и сверстниками"));
        row(30, 38, QStringLiteral("Я стараюсь находить способы выполнить работу быстро и качественно"));
        row(30, 42,
            QStringLiteral("Я организую мероприятия, посвященные защите природы (высадка растений, "
                           "подкармливание птиц, очистка территорий от мусора и др.)"));
        row(30, 43, QStringLiteral("Я считаю необходимым бережное отношение к природе"));
    }
    void socialStatementsVerbatim()
    {
        QFETCH(int, code);
        QFETCH(int, record);
        QFETCH(QString, statement);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        QVERIFY(record < int(q->Records.size()));
        // Compares the complete text, label included, and not just the wording: record 4 has to
        // start with "Вопрос 5." and two CRs. Adding 1 to get the number is right here because the
        // social questionnaires have no question in two halves.
        QCOMPARE(Qs(q->Records[std::size_t(record)].Text()),
                 QStringLiteral("Вопрос %1.\r\r").arg(record + 1) + statement);
    }

    void satisfactionRecords_data()
    {
        QTest::addColumn<int>("code");
        for (int code : SatisfactionCodes)
            QTest::addRow("%d", code) << code;
    }
    // Every record's kind, number of options and scale; the teacher's and educator's variants agree in the
    // plural wherever the others say "согласен".
    void satisfactionRecords()
    {
        QFETCH(int, code);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        const FamilyFacts& facts = Facts(FamilyOf(code));
        const bool teacher = RespondentOf(code) == Respondent::Teacher;
        // Must hold before the loop, which uses one index for both the questionnaire and the
        // table.
        QCOMPARE(q->Records.size(), facts.Records.size());
        // A pair names its first half, so the second is one further on. For code 10 the set is 8,
        // 11, 14 and 21.
        std::set<int> secondHalves;
        for (const Pair& pair : facts.Pairs)
            secondHalves.insert(pair.Record + 1);

        for (std::size_t r = 0; r < q->Records.size(); ++r) {
            const Where where(code, int(r));
            const TQuestion& record = q->Records[r];
            const Shape& shape = facts.Records[r];
            QCOMPARE(Qs(record.Kind()), QString(QChar(shape.Kind)));
            // Checked for every record, with or without a scale, so that a missing option shows up
            // as a wrong count before any texts are compared.
            QCOMPARE(int(OptionsOf(record).size()), shape.Options);
            if (shape.Scale) {
                const Texts* scale = shape.Scale;
                // The table is shared by all respondents of the family, and the teacher's wording
                // is put in at this point. The test is on the address, so it hits just the records
                // entered with these very lists and leaves other scales alone.
                if (teacher && scale == &expected::AgreeScale)
                    scale = &expected::AgreeScalePlural;
                if (teacher && scale == &expected::Plans)
                    scale = &expected::PlansTeacher;
                QCOMPARE(OptionsOf(record), List(*scale));
            }
            // Works in both directions: a second half must have kind 5, and a kind 5 must be a
            // known second half. A pair left out of the table therefore fails here.
            QCOMPARE(secondHalves.count(int(r)) == 1, record.Kind() == u"5");
            if (record.Kind() == u"4") {
                QCOMPARE(Qs(record.Comment()), Qs(facts.RankNote));
                QCOMPARE(OptionsOf(record).last(), Qs(facts.RankFreeText));
            }
            // True for either half: the record itself is in the set, or the one after it is. In
            // code 10 record 7 qualifies through 8, while record 16 does not, as neither 16 nor 17
            // is in the set. Halves have a lead in their comment, so only the remaining kind 2
            // records are held to the bare note; satisfactionPairs checks the others.
            const bool inPair = secondHalves.count(int(r)) == 1 || secondHalves.count(int(r) + 1) == 1;
            if (record.Kind() == u"2" && !inPair)
                QCOMPARE(Qs(record.Comment()), Qs(expected::MultiChoiceNote));
            if (record.Kind() == u"2" || record.Kind() == u"5") {
                // The one multiple-choice record that ends in "затрудняюсь ответить". Its options
                // are all checked because that last one alone would not rule out a free text
                // higher up.
                if (FamilyOf(code) == Family::General && r == HealthRecord) {
                    QCOMPARE(OptionsOf(record).last(), QStringLiteral("затрудняюсь ответить"));
                    for (const QString& option : OptionsOf(record))
                        QVERIFY(!IsFreeTextOption(Us(option)));
                } else {
                    QCOMPARE(OptionsOf(record).last(), Qs(expected::OtherOption));
                }
            }
        }
    }

    // Takes the pairs from the family tables, so a pair added there is tested for every respondent
    // of the family without a change here, unless its lead differs between them.
    void satisfactionPairs_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("leadA");
        QTest::addColumn<QString>("leadB");
        QTest::addColumn<bool>("instructionInText"); // the а half's instruction stands under its question
        for (int code : SatisfactionCodes) {
            for (const Pair& pair : Facts(FamilyOf(code)).Pairs) {
                QString leadA = Qs(pair.LeadA), leadB = Qs(pair.LeadB);
                // Teachers are asked how others see the matter, so the verb turns plural: "- не
                // поддерживаю, так как инновации:" becomes "- не поддерживают, так как
                // инновации:". Leads without the verb pass through unchanged.
                if (RespondentOf(code) == Respondent::Teacher) {
                    leadA.replace(QStringLiteral("поддерживаю"), QStringLiteral("поддерживают"));
                    leadB.replace(QStringLiteral("поддерживаю"), QStringLiteral("поддерживают"));
                }
                // The table's lead for question 10 speaks of "Ваш ребёнок", which suits the parent
                // of code 10 only. Codes 11 and 12 have a shorter lead that ends at "так как:";
                // the lead of the second half is the same for all three.
                if ((code == 11 || code == 12) && pair.Number == u"10")
                    leadA = QStringLiteral(
                        "-подготовка к выбору будущей профессиональной деятельности в УДО необходима, так как:");
                // The last value is true for a single row, question 18 of code 12, where the note
                // on multiple choice closes the question text instead of the comment.
                QTest::addRow("%d/%s", code, qPrintable(Qs(pair.Number)))
                    << code << pair.Record << Qs(pair.Number) << leadA << leadB << (code == 12 && pair.Number == u"18");
            }
        }
    }
    void satisfactionPairs()
    {
        QFETCH(int, code);
        QFETCH(int, record);
        QFETCH(QString, number);
        QFETCH(QString, leadA);
        QFETCH(QString, leadB);
        QFETCH(bool, instructionInText);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        // Makes room for both halves and for the record after them, which the last check reads.
        QVERIFY(record + 2 < int(q->Records.size()));
        const TQuestion& a = q->Records[std::size_t(record)];
        const TQuestion& b = q->Records[std::size_t(record + 1)];
        const QString note = Qs(expected::MultiChoiceNote);
        QCOMPARE(Qs(a.Kind()), QStringLiteral("2"));
        QCOMPARE(Qs(b.Kind()), QStringLiteral("5"));
        QCOMPARE(Qs(Label(a)), number + QChar(FirstHalf));
        QCOMPARE(Qs(Label(b)), number + QChar(SecondHalf));
        // Wording gives an empty text when it finds no separator, and two empty texts would
        // compare equal below. This makes sure there is a question to compare.
        QVERIFY(!Wording(b).empty());
        // The note must appear once in the first half, at the end of either the wording or the
        // comment. Where it is in the wording, the comment is the lead alone, and the wording
        // equals that of the second half with a CR and the note added.
        if (instructionInText) {
            QCOMPARE(Qs(a.Comment()), leadA);
            QCOMPARE(Qs(Wording(a)), Qs(Wording(b)) + u'\r' + note);
        } else {
            QCOMPARE(Qs(a.Comment()), leadA + u'\r' + note);
            QCOMPARE(Qs(Wording(a)), Qs(Wording(b)));
        }
        // The second half keeps the note in its comment in every row, including the one where the
        // first half does not.
        QCOMPARE(Qs(b.Comment()), leadB + u'\r' + note);
        // The pair ends after two records: the next one has to be a single-choice question, not a
        // third part.
        QCOMPARE(Qs(q->Records[std::size_t(record + 2)].Kind()), QStringLiteral("1"));
    }

    void satisfactionTextsVerbatim_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("field"); // 0 the wording, k option k
        QTest::addColumn<QString>("text");
        // Passes 0 as the field to mark a wording. That cannot clash with an option, since those
        // are numbered from 1.
        const auto wording = [](int code, int record, const QString& text) {
            QTest::addRow("%d/%d wording", code, record) << code << record << 0 << text;
        };
        const auto option = [](int code, int record, int k, const QString& text) {
            QTest::addRow("%d/%d option %d", code, record, k) << code << record << k << text;
        };

        wording(10, 0,
                QStringLiteral("В Вашем представлении качественное дополнительное образование для  ребенка - это "
                               "образование, которое:"));
        option(10, 0, 1, QStringLiteral("позволяет занять  свободное время"));
        wording(10, 1,
                QStringLiteral("Как бы Вы в целом оценили  уровень профессионализма педагогов УДО, где "
                               "занимается Ваш ребенок?"));
        // Pairs with the row above: the same record asks the parent for an opinion and the teacher
        // how pupils and parents judge. Rows like these show that each code has its own variant of
        // a record.
        wording(11, 1,
                QStringLiteral("Как, по Вашему мнению, оценивают  уровень профессионализма педагогов вашего УДО "
                               "обучающиеся и их родители?"));
        option(10, 7, 1,
               QStringLiteral("ДО обеспечивает  углубленное  изучение  отдельных предметов программы "
                              "школьного образования"));
        option(11, 7, 1,
               QStringLiteral("ДО обеспечивает  обучающимся углубленное  изучение  отдельных предметов "
                              "программы школьного образования"));
        option(12, 7, 1,
               QStringLiteral("ДО обеспечивает  углубленное  изучение  отдельных предметов программы "
                              "школьного образования"));
        option(11, 7, 3,
               QStringLiteral("ДО расширяет возможность получения жизненного опыта (обеспечивает "
                              "социализацию) обучающихся"));
        option(10, 8, 2,
               QStringLiteral("Профиль связан с выбором профессии, а в УДО обучающиеся  раскрывают свои  "
                              "творческие способности"));
        option(11, 10, 2,
               QStringLiteral("В УДО обучающиеся  имеют возможность узнать о своих способностях в "
                              "определенной профессии"));
        option(12, 10, 4,
               QStringLiteral("В УДО я имею возможность приобрести свой практический опыт в той или иной "
                              "профессии"));
        option(10, 11, 1, QStringLiteral("у обучающихся в объединении разные цели прихода в УДО"));
        // Differs from the row for code 10 in the first letter only. Both are needed because the
        // comparison is case-sensitive.
        option(12, 11, 1, QStringLiteral("У обучающихся в объединении разные цели прихода в УДО"));
        option(11, 11, 3,
               QStringLiteral("В УДО не созданы материально-технические условия для знакомства с миром "
                              "профессий для обучающихся"));
        option(12, 11, 3,
               QStringLiteral("В УДО не созданы материально-технические условия для знакомства с миром "
                              "профессий"));
        option(10, 16, 3,
               QStringLiteral("характеризуются равнодушием: педагоги не интересуют моего ребенка, а он не "
                              "интересует их"));
        option(11, 16, 3,
               QStringLiteral("характеризуются равнодушием: педагоги не интересуют обучающихся, а обучающиеся "
                              "не интересуют педагогов"));
        option(12, 16, 3,
               QStringLiteral("характеризуются равнодушием: педагоги не интересуют меня, а я не интересую "
                              "их"));
        option(10, 18, 1, QStringLiteral("строятся  на основе уважения, взаимопонимания"));
        option(10, 21, 2, QStringLiteral("вызывают  перегрузку"));
        wording(10, 23,
                QStringLiteral("Испытывает ли Ваш ребенок  трудности, обучаясь  в учреждении дополнительного "
                               "образования, если да, то какие?"));
        option(10, 23, 1, QStringLiteral("нет, не испытывает"));
        option(11, 23, 1, QStringLiteral("нет, не испытывают"));
        option(12, 23, 1, QStringLiteral("нет, не испытываю"));
        option(11, 23, 3, QStringLiteral("да, высокие  требования со стороны педагогов"));
        option(10, 26, 1, QStringLiteral("профессионализм  педагогов"));
        option(12, 26, 10,
               QStringLiteral("соответствие содержания программ  и уровня преподавания  требованиям времени"));
        option(11, 26, 14, QStringLiteral("возможности  для укрепления здоровья, восстановления сил"));
        wording(10, 32, QStringLiteral("Ваш ребенок  занимается:"));
        wording(11, 32, QStringLiteral("Вы работаете:"));
        wording(12, 32, QStringLiteral("Вы занимаетесь:"));

        wording(13, 0,
                QStringLiteral("В Вашем представлении качественное дошкольное образование - это образование, "
                               "которое:"));
        option(14, 0, 2, QStringLiteral("Дает необходимые знания и умения для успешного вхождения в школьную среду"));
        wording(13, 7, QStringLiteral("На Ваш взгляд, отношения между  воспитателями и Вашим ребенком чаще всего"));
        wording(13, 9, QStringLiteral("На Ваш взгляд, отношения между  Вашим ребенком и детьми в группе чаще всего "));
        wording(13, 11, QStringLiteral("Определите свое отношение  к внедрению инноваций (нововведений) в ДОУ"));
        // The run of four blanks is expected as it stands; nothing is normalised before the
        // comparison.
        option(13, 12, 3, QStringLiteral("снижают интерес    к занятиям"));
        option(14, 12, 3, QStringLiteral("снижают интерес    к занятиям"));
        option(13, 17, 1, QStringLiteral("создают нездоровую  конкуренцию среди  детей"));
        option(14, 21, 2, QStringLiteral("развитие мышления, памяти, речи и др"));
        option(13, 22, 1, QStringLiteral("нет, не испытывает трудностей"));
        option(14, 22, 1, QStringLiteral("нет, не испытывают трудностей"));
        option(13, 22, 5, QStringLiteral("да, большая психологическая  нагрузка"));
        wording(13, 26,
                QStringLiteral("Оцените, пожалуйста, важность каждой из предложенных характеристик  "
                               "качественного дошкольного  образования"));
        option(13, 26, 5, QStringLiteral("Применение инноваций (нововведений)  в обучении"));
        option(13, 26, 6, QStringLiteral("Демонстрация достижений ребенка"));
        option(14, 26, 6, QStringLiteral("Демонстрация достижений детей"));

        wording(16, 0,
                QStringLiteral("В Вашем представлении качественное общее образование - это образование, которое:"));
        option(18, 0, 8, QStringLiteral("сохраняет и укрепляет здоровье обучающихся"));
        option(16, 8, 2,
               QStringLiteral("дает возможность всем обучающимся реализовать себя в  соответствии с их "
                              "способностями, индивидуальными склонностями и потребностями"));
        wording(16, 11,
                QStringLiteral("На Ваш взгляд, отношения между обучающимися и учителями в ОУ, где учится Ваш "
                               "ребенок,  чаще всего:"));
        option(16, 11, 3,
               QStringLiteral("характеризуются равнодушием: учителя не интересуют ребенка, а он не "
                              "интересует их"));
        option(17, 11, 3,
               QStringLiteral("характеризуются равнодушием: учителя не интересуют обучающихся, а обучающиеся "
                              "не интересуют учителей"));
        option(18, 11, 3,
               QStringLiteral("характеризуются равнодушием: учителя не интересуют меня, а я не интересую их"));
        wording(16, 18, QStringLiteral("Определите свое отношение  к внедрению инноваций  в ОУ"));
        wording(16, 23, QStringLiteral("Испытывает ли Ваш ребенок  трудности в процессе обучения, если да, то какие:"));
        option(16, 23, 1, QStringLiteral("нет, не испытывает трудностей"));
        option(17, 23, 1, QStringLiteral("нет, не испытывают трудностей"));
        option(18, 23, 1, QStringLiteral("нет, не испытываю трудностей"));
        option(16, 23, 4, QStringLiteral("да, ухудшение  состояния здоровья"));
        option(17, 23, 7, QStringLiteral("да, затрудняюсь ответить"));
        // The record without a free text reads the same at its end for parent, teacher and pupil.
        for (int code : {16, 17, 18})
            option(code, HealthRecord, 9, QStringLiteral("затрудняюсь ответить"));
        option(16, 27, 1, QStringLiteral("профессионализм  учителей"));
        option(17, 27, 2,
               QStringLiteral("наличие хорошо оборудованных кабинетов (современная учебная мебель, "
                              "технические средства обучения)"));
        wording(16, 32, QStringLiteral("Ваш ребенок учится:"));
        wording(17, 32, QStringLiteral("Вы работаете:"));
        wording(18, 32, QStringLiteral("Вы учитесь:"));
    }
    void satisfactionTextsVerbatim()
    {
        QFETCH(int, code);
        QFETCH(int, record);
        QFETCH(int, field);
        QFETCH(QString, text);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        // Has to pass before the record is taken by index; a record number typed wrongly in a row
        // then fails the test cleanly.
        QVERIFY(record < int(q->Records.size()));
        const TQuestion& r = q->Records[std::size_t(record)];
        // A wording is compared without its label, so these rows need no question number, which
        // would differ from the record number after the first pair.
        if (field == 0)
            QCOMPARE(Qs(Wording(r)), text);
        else
            QCOMPARE(Qs(r.Option(field)), text);
    }

    void parentWordingOnlyForParents_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("parent");
        for (int code : AllCodes) {
            // From 19 on the codes come in threes with the parent first: 19, 22, 25, 28, 31 and 34
            // leave no remainder. Code 27 gives 8 and a remainder of 2, so it is not a parent's.
            // The rule works across the unused codes 21 and 24 because they keep their places in
            // the sequence.
            const bool parent = code < 19 ? RespondentOf(code) == Respondent::Parent : (code - 19) % 3 == 0;
            QTest::addRow("%d", code) << code << parent;
        }
    }
    // A teacher, educator or pupil never reads a parent's words about their child; every parent's variant
    // speaks so somewhere, which shows the phrases are found in the forms the catalogue writes them.
    void parentWordingOnlyForParents()
    {
        QFETCH(int, code);
        QFETCH(bool, parent);
        const Questionnaire* q = FindQuestionnaire(code);
        QVERIFY(q);
        QStringList found;
        // Collects every hit before judging, so a failure lists all the records and phrases at
        // once instead of the first only.
        for (std::size_t r = 0; r < q->Records.size(); ++r)
            for (const QString& phrase : ParentWordingIn(q->Records[r]))
                found << QStringLiteral("record %1: %2").arg(r).arg(phrase);
        if (parent)
            QVERIFY(!found.isEmpty());
        else
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    // Ages are codes from 1 to 25, of which 1 means that the age was not asked. An empty list of
    // texts leaves the descriptions unchecked in that row; otherwise it must be as long as the
    // list of ages.
    void ageCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("ages");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("satisfaction") << 10 << QList<int>{1} << QStringList{u"возраст не спрашивался"_s};
        QTest::newRow("preschool") << 19 << QList<int>{1} << QStringList{u"возраст не спрашивался"_s};
        QTest::newRow("teacher of the 6th year") << 29 << QList<int>{1} << QStringList{u"возраст не спрашивался"_s};
        // Eight codes where the other years have four: 2 to 5 for children who attended
        // kindergarten and 6 to 9 for those who did not, with the same four ages in each half.
        QTest::newRow("1st year, parent") << 22 << QList<int>{2, 3, 4, 5, 6, 7, 8, 9}
                                          << QStringList{u"6 лет (1 класс), ребёнок посещал д/сад"_s,
                                                         u"7 лет (1 класс), ребёнок посещал д/сад"_s,
                                                         u"8 лет (1 класс), ребёнок посещал д/сад"_s,
                                                         u"другой возраст (1 класс), ребёнок посещал д/сад"_s,
                                                         u"6 лет (1 класс), ребёнок не посещал д/сад"_s,
                                                         u"7 лет (1 класс), ребёнок не посещал д/сад"_s,
                                                         u"8 лет (1 класс), ребёнок не посещал д/сад"_s,
                                                         u"другой возраст (1 класс), ребёнок не посещал д/сад"_s};
        // Code 24 has no questionnaire, yet its ages are expected to be those of the first year.
        // The ages thus do not depend on whether the code is in the catalogue.
        QTest::newRow("1st year, pupil, no questionnaire") << 24 << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << QStringList{};
        QTest::newRow("4th year, pupil") << 27 << QList<int>{10, 11, 12, 13}
                                         << QStringList{u"9 лет (4 класс)"_s, u"10 лет (4 класс)"_s,
                                                        u"11 лет (4 класс)"_s, u"другой возраст (4 класс)"_s};
        QTest::newRow("6th year, parent") << 28 << QList<int>{14, 15, 16, 17}
                                          << QStringList{u"11 лет (6 класс)"_s, u"12 лет (6 класс)"_s,
                                                         u"13 лет (6 класс)"_s, u"другой возраст (6 класс)"_s};
        QTest::newRow("9th year, pupil") << 33 << QList<int>{18, 19, 20, 21} << QStringList{};
        QTest::newRow("11th year, pupil") << 36 << QList<int>{22, 23, 24, 25}
                                          << QStringList{u"16 лет (11 класс)"_s, u"17 лет (11 класс)"_s,
                                                         u"18 лет (11 класс)"_s, u"другой возраст (11 класс)"_s};
        QTest::newRow("no such code") << 37 << QList<int>{} << QStringList{};
    }

    void ageCodes()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, ages);
        QFETCH(QStringList, texts);
        const std::vector<int> given = AgeCodesFor(code);
        // Compares the list as a whole, so the order of the codes counts as well as their values.
        QCOMPARE(QList<int>(given.begin(), given.end()), ages);
        // Runs over the texts and not the ages, which is how an empty list skips the descriptions.
        // Each text belongs to the age at the same position.
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(QString::fromStdString(AgeDescription(ages[i])), texts[i]);
    }

    // The names a reader shows beside the numbers of a file.
    void names()
    {
        // Each function is tried at its limits: territories 1 and 40 have names while 0 and 41
        // give an empty text, and 26 is one past the last age code. QuestionLabel counts records
        // from 1: number 9 of code 10 is record 8, the second half of question 8. Number 45 of
        // code 28 is the closing remarks, but code 30 ends at 44, so there it gives an empty text,
        // as does any record of the absent code 24.
        const QList<std::pair<std::string, QString>> cases{
            {TerritoryName(1), u"Алексеевский р-н"_s},
            {TerritoryName(40), u"ОЦТТ"_s},
            {TerritoryName(0), u""_s},
            {TerritoryName(41), u""_s},
            {QuestionLabel(10, 9), u"Вопрос 8б."_s},
            {QuestionLabel(28, 45), u"Замечания и предложения"_s},
            {QuestionLabel(30, 45), u""_s},
            {QuestionLabel(24, 1), u""_s},
            {AgeDescription(26), u""_s},
        };
        for (const auto& [name, expected] : cases)
            QCOMPARE(QString::fromStdString(name), expected);
    }
};

// Supplies the main function that creates the application object and runs the slots. The class is
// declared in a source file and not in a header, so the output of moc for it has to be included
// after it, as is done below.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
