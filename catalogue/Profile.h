// The respondent's profile as the start form asks for it: the items of its lists and the numbers derived
// from them. The start form shows and computes them; whoever reads a result file interprets its header with them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int TerritoryCount = 40;

// Age texts, indexed 1..20; four consecutive entries serve one school year, the fourth is any other age.
extern const std::array<std::u16string_view, 21> AgeItems;
extern const std::array<std::u16string_view, TerritoryCount> Territories;
extern const std::array<std::u16string_view, 9> AnketaItems;
extern const std::array<std::u16string_view, 3> CategoryItems;
extern const std::array<std::u16string_view, 2> KinderGardenItems;

// The questionnaire code of a questionnaire item (0..8) and a category (0..2).
int QuestionnaireCode(int anketaIndex, int categoryIndex);

struct ProfileItems {
    int Anketa;   // AnketaItems index
    int Category; // CategoryItems index
};
// The questionnaire item and the category that give a code, or nothing for a code that the start form never gives.
std::optional<ProfileItems> ItemsOfCode(int code);

// Whether the start form asks the pupil's age: not of teachers, and only in the school-year questionnaires (1..5).
bool AgeApplies(int anketaIndex, int categoryIndex);
// Whether it asks about the kindergarten as well: the 1st school year.
bool KinderGardenApplies(int anketaIndex);

// The first AgeItems entry of the school year of a code, or 0 where no age is asked.
int FirstAgeItem(int code);
// The age code of a questionnaire code, the age item and the kindergarten answer (-1 where not chosen).
int AgeCodeFor(int code, int yearsIndex, int kinderGardenIndex);
// Every age code that the start form can give together with a questionnaire code, ascending; none for a code
// that the start form never gives.
std::vector<int> AgeCodesFor(int code);

// What an age code stands for, as the start form showed it: "12 лет (6 класс)", "6 лет (1 класс), ребёнок
// посещал д/сад", "возраст не спрашивался" for 1; empty for a code outside 1..25.
std::u16string AgeCodeText(int ageCode);
