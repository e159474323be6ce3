/*
 * Turns positions chosen in the profile lists into a questionnaire code and an age code, and turns
 * those numbers back into positions and text. QuestionnaireCode and AgeCodeFor encode; ItemsOfCode
 * and AgeCodeText decode, so each pair must change together. AgeCodesFor joins the two sides by
 * listing the age codes that fit a questionnaire code. The list arrays are part of the numbering,
 * because the formulas work on positions in them.
 */
#include "catalogue/Profile.h"

#include "catalogue/Question.h"

// clang-format off
const std::array<std::u16string_view, 21> AgeItems{
    u"",
    u"6 лет",  u"7 лет",  u"8 лет",  u"другой возраст", // 1st school year
    u"9 лет",  u"10 лет", u"11 лет", u"другой возраст", // 4th
    u"11 лет", u"12 лет", u"13 лет", u"другой возраст", // 6th
    u"14 лет", u"15 лет", u"16 лет", u"другой возраст", // 9th
    u"16 лет", u"17 лет", u"18 лет", u"другой возраст", // 11th
};

// A shorter list still compiles and leaves empty names at the end, so TerritoryCount must change
// with the entries.
const std::array<std::u16string_view, TerritoryCount> Territories{
    u"Алексеевский р-н",   u"Белогорск г.",        u"Березовский р-н",    u"Бобровский р-н",
    u"Верхнеозерский р-н", u"Вишневка г.",         u"Воскресенский р-н",  u"Глубоковский р-н",
    u"Дубравинский р-н",   u"Заречный г.",         u"Звенигорский р-н",   u"Ивановский р-н",
    u"Каменский р-н",      u"Красноборск г.",      u"Краснопольский р-н", u"Лесогорский р-н",
    u"Луговской р-н",      u"Михайловский р-н",    u"Никольск г.",        u"Новоселовский р-н",
    u"Озерный г.",         u"Октябрьский р-н",     u"Первомайский р-н",   u"Покровский р-н",
    u"Приречный р-н",      u"Родниковский р-н",    u"Светлогорск г.",     u"Сосновский р-н",
    u"Староверский р-н",   u"Тальмар г.",          u"Троицкий р-н",       u"Устьинский р-н",
    u"Черемховский р-н",   u"Ясногорский р-н",     u"ТОИРО",              u"ОЦДОД",
    u"ОЦППМСП",            u"ОДЭБЦ",               u"ОСДЮСШОР",           u"ОЦТТ"};

// Position is meaning here: QuestionnaireCode computes from it, and AgeApplies takes 1..5 as the
// school years.
const std::array<std::u16string_view, 9> AnketaItems{
    u"Социальный опыт ДОУ",      u"Социальный опыт 1 класс",
    u"Социальный опыт 4 класс",  u"Социальный опыт 6 класс",
    u"Социальный опыт 9 класс",  u"Социальный опыт 11 класс",
    u"Удовлетворенность дополнительным образованием", u"Удовлетворенность дошкольным образованием",
    u"Удовлетворенность общим образованием"};

// The position is added to the questionnaire code, and AgeApplies relies on 1 being the teacher.
const std::array<std::u16string_view, 3> CategoryItems{u"Родитель", u"Педагог", u"Обучающийся"};

// Position 0, "Да", leads to age codes 2..5, position 1 to 6..9.
const std::array<std::u16string_view, 2> KinderGardenItems{u"Да", u"Нет"};
// clang-format on

namespace {

// The school year of each questionnaire item that asks an age (items 1..5).
constexpr int SchoolYears[] = {1, 4, 6, 9, 11};

} // namespace

int QuestionnaireCode(int i, int c)
{
    if (i >= 0 && i <= 5)
        return 19 + 3 * i + c;
    return 10 + 3 * (i - 6) + c;
}

// Inverts QuestionnaireCode by trying all 27 pairs. Their codes are distinct, so the first match
// is the only one. 15, 21 and 24 are found too, although FindQuestionnaire has nothing for them.
std::optional<ProfileItems> ItemsOfCode(int code)
{
    for (int i = 0; i < static_cast<int>(AnketaItems.size()); ++i)
        for (int c = 0; c < static_cast<int>(CategoryItems.size()); ++c)
            if (QuestionnaireCode(i, c) == code)
                return ProfileItems{i, c};
    return std::nullopt;
}

bool AgeApplies(int anketaIndex, int categoryIndex)
{
    return categoryIndex != 1 && anketaIndex >= 1 && anketaIndex <= 5;
}

bool KinderGardenApplies(int anketaIndex) { return anketaIndex == 1; }

// The cases are the parent and pupil codes of items 1..5; the teacher code between them, such as
// 23, falls to 0.
int FirstAgeItem(int code)
{
    switch (code) {
    case 22:
    case 24:
        return 1;
    case 25:
    case 27:
        return 5;
    case 28:
    case 30:
        return 9;
    case 31:
    case 33:
        return 13;
    case 34:
    case 36:
        return 17;
    default:
        return 0;
    }
}

// For the listed codes y must be 0..3, and k 0 or 1 for 22 and 24. Code 22 with y = 2 and k = 1
// gives 2 + 2 + 4 = 8. An unchosen y of -1 would run into the neighbouring range: code 25 would
// give 9.
int AgeCodeFor(int code, int y, int k)
{
    switch (code) {
    case 22:
    case 24:
        return 2 + y + 4 * k;
    case 25:
    case 27:
        return 10 + y;
    case 28:
    case 30:
        return 14 + y;
    case 31:
    case 33:
        return 18 + y;
    case 34:
    case 36:
        return 22 + y;
    default:
        return 1;
    }
}

std::vector<int> AgeCodesFor(int code)
{
    const std::optional<ProfileItems> items = ItemsOfCode(code);
    if (!items)
        return {};
    // Codes without an age question reach the default case of AgeCodeFor, so the list is just {1}.
    if (!AgeApplies(items->Anketa, items->Category))
        return {AgeCodeFor(code, -1, -1)};
    std::vector<int> codes;
    const int answers = KinderGardenApplies(items->Anketa) ? static_cast<int>(KinderGardenItems.size()) : 1;
    // The kindergarten answer is the outer loop because it weighs 4 in the code; this keeps the
    // result ascending.
    for (int k = 0; k < answers; ++k)
        for (int y = 0; y < 4; ++y)
            codes.push_back(AgeCodeFor(code, y, KinderGardenApplies(items->Anketa) ? k : -1));
    return codes;
}

std::u16string AgeCodeText(int ageCode)
{
    if (ageCode == 1)
        return u"возраст не спрашивался";
    if (ageCode < 2 || ageCode > 25)
        return {};
    // Codes 2..9 are the 1st school year with and without a kindergarten, then four codes per school year.
    const bool firstYear = ageCode <= 9;
    // Code 14 gives group 4 / 4 + 1 = 2, the 6th year, and item 14 - 5 = 9, "11 лет". Code 8 gives
    // item 1 + 6 % 4 = 3, "8 лет", since both kindergarten halves share items 1..4.
    const int group = firstYear ? 0 : (ageCode - 10) / 4 + 1;
    const int item = firstYear ? 1 + (ageCode - 2) % 4 : ageCode - 5;
    std::u16string text =
        std::u16string(AgeItems[static_cast<std::size_t>(item)]) + u" (" + Decimal(SchoolYears[group]) + u" класс)";
    if (firstYear)
        text += ageCode <= 5 ? u", ребёнок посещал д/сад" : u", ребёнок не посещал д/сад";
    return text;
}
