// The workbook: a sheet of respondents per questionnaire with its header row frozen, and beside it a sheet that
// explains every variable and every value with the question and option texts.
#pragma once

#include "Survey.h"

#include <filesystem>

namespace survey {

void WriteXlsx(const Survey& survey, const std::filesystem::path& output, bool replace);

// Text for XML character data and attribute values; characters XML cannot carry become U+FFFD.
std::string XmlEscape(std::string_view utf8);

} // namespace survey
