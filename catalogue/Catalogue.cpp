/*
 * Pairs each questionnaire code with the function that builds it. A lookup builds the
 * questionnaire the first time its code is asked for and returns the same stored object
 * afterwards.
 */
#include "catalogue/Families.h"

#include <map>

namespace {

using Maker = Questionnaire (*)();

struct Entry {
    int Code;
    Maker Make;
};

// Keep ascending by code: QuestionnaireCodes returns this order unsorted.
constexpr Entry Entries[] = {
    {10, Anketa10}, {11, Anketa11}, {12, Anketa12}, {13, Anketa13}, {14, Anketa14}, {16, Anketa16},
    {17, Anketa17}, {18, Anketa18}, {19, Anketa19}, {20, Anketa20}, {22, Anketa22}, {23, Anketa23},
    {25, Anketa25}, {26, Anketa26}, {27, Anketa27}, {28, Anketa28}, {29, Anketa29}, {30, Anketa30},
    {31, Anketa31}, {32, Anketa32}, {33, Anketa33}, {34, Anketa34}, {35, Anketa35}, {36, Anketa36},
};

} // namespace

const Questionnaire* FindQuestionnaire(int code)
{
    // Callers keep pointers into this map. Its nodes never move on insertion, so an earlier
    // pointer outlives later lookups.
    static std::map<int, Questionnaire> built;
    if (auto it = built.find(code); it != built.end())
        return &it->second;
    for (const auto& entry : Entries)
        if (entry.Code == code)
            return &built.emplace(code, entry.Make()).first->second;
    return nullptr;
}

std::vector<int> QuestionnaireCodes()
{
    std::vector<int> codes;
    for (const auto& entry : Entries)
        codes.push_back(entry.Code);
    return codes;
}
