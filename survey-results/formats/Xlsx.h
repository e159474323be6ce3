// The workbook: a sheet of respondents per questionnaire with its header row frozen, beside it a sheet that
// explains every variable and every value with the question and option texts and a sheet of every question by
// territory and by age; at the end the respondents flagged for a person to look at.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>

namespace survey {

void WriteXlsx(const Survey& survey, const std::filesystem::path& output, bool replace, const Coding& coding = {});

} // namespace survey
