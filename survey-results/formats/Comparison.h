// Side by side: the parent's and the pupil's questionnaire of one school year, statement by statement; and two
// collections of the same questionnaires (this year and the last) with the change in every share.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>
#include <string>

namespace survey {

// A section of the report: the shares of each answer to each statement for the parents and for the pupils, and
// their difference (pupils less parents) in percentage points.
std::string PairSection(const Table& parents, const Table& pupils);

// A page of its own: every questionnaire that both collections hold, question by question, with the counts and
// shares before and after and the change.
std::string ComparisonHtml(const Survey& before, const Survey& after);
void WriteComparison(const Survey& before, const Survey& after, const std::filesystem::path& output, bool replace);

} // namespace survey
