// Side by side: the parent's and the pupil's questionnaire of one school year, statement by statement; and two
// collections of the same questionnaires (this year and the last) with the change in every share.
#pragma once

#include "survey-results/formats/Breakdown.h"
#include "survey-results/formats/Survey.h"

#include <filesystem>
#include <map>
#include <string>

namespace survey {

// A section of the report: the shares of each answer to each statement for the parents and for the pupils, and
// their difference (pupils less parents) in percentage points.
std::string PairSection(const Table& parents, const Table& pupils);

// What a comparison keeps of a collection: its counts, not its respondents, so that two large collections are
// compared in the memory of one.
struct Collection {
    struct Counted {
        const Questionnaire* Source = nullptr;
        long long Rows = 0;
        std::vector<Measure> Measures; // without their variables, which stay with the tables
        std::vector<std::vector<long long>> Counts;

        // The counts of the measure of that name with the same columns, or none.
        const std::vector<long long>* Like(const Measure& other) const;
    };
    std::size_t Files = 0, Invalid = 0, Respondents = 0;
    std::map<int, Counted> Tables; // by questionnaire code
};

Collection::Counted CountOf(const Table& table);
Collection Summarize(const Survey& survey);

// A page of its own: every questionnaire that both collections hold, question by question, with the counts and
// shares before and after and the change.
std::string ComparisonHtml(const Collection& before, const Collection& after);
void WriteComparison(const Collection& before, const Collection& after, const std::filesystem::path& output,
                     bool replace);

} // namespace survey
