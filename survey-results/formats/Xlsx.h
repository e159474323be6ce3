// The workbook: a sheet of respondents per questionnaire with its header row frozen, beside it a sheet that
// explains every variable and every value with the question and option texts and a sheet of every question by
// territory and by age; at the end the respondents flagged for a person to look at.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>
#include <string>
#include <vector>

namespace survey {

// Excel's limits: the rows of a sheet, its header row included, and the characters (UTF-16 units) of a cell. The
// respondents past a sheet's last row go on to numbered sheets ("Анкета 30 (2)"), never lost; a longer text is cut
// with a mark that says so (the CSV export keeps it whole). The rows are a seam: tests make them few.
inline std::size_t SheetRowLimit = 1048576;
inline constexpr std::size_t CellCharacterLimit = 32767;

// Writes the workbook; gives what a reader of it should know (respondents split over sheets, texts cut), in
// Russian, one sentence each; the summary sheet says the same.
std::vector<std::string> WriteXlsx(const Survey& survey, const std::filesystem::path& output, bool replace,
                                   const Coding& coding = {});

} // namespace survey
