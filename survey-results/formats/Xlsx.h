// The workbook: a sheet of respondents per questionnaire with its header row frozen, and beside it a sheet that
// explains every variable and every value with the question and option texts.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>

namespace survey {

void WriteXlsx(const Survey& survey, const std::filesystem::path& output, bool replace);

} // namespace survey
