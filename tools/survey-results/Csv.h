// Comma-separated values as RFC 4180 has them, in UTF-8: the tables for spreadsheets and statistics programs,
// and the archive's index.
#pragma once

#include "Survey.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// A field, quoted when it holds a comma, a semicolon (the separator of spreadsheets in Russian settings), a
// quote, a line break or blanks at its ends; quotes inside are doubled.
std::string CsvField(std::string_view text);
// One record: the fields joined by commas, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);
// The records of a CSV text (a byte-order mark at its start is skipped).
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

// One CSV per questionnaire beside `output` ("results.csv" gives "results-30.csv"), each with an SPSS syntax
// file that reads it ("results-30.sps").
std::vector<std::filesystem::path> CsvOutputs(const std::filesystem::path& output, const Survey& survey);
void WriteCsv(const Table& table, const std::filesystem::path& csv, bool replace);
void WriteSpssSyntax(const Table& table, const std::filesystem::path& csv, const std::filesystem::path& sps,
                     bool replace);

} // namespace survey
