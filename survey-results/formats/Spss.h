// The SPSS syntax beside a table's CSV file: it reads the data and gives every variable its label, its value
// labels and its measurement level, so that SPSS and PSPP open the table ready for analysis.
#pragma once

#include "survey-results/formats/Survey.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace survey {

// SPSS keeps 256 bytes of a variable label; the syntax gives at most this many.
inline constexpr std::size_t VariableLabelBytes = 250;

// A variable's label in at most maxBytes of UTF-8: a row's own words first, then its question; where the two do not
// fit, the question is cut (with "…") before the row's words are, and every cut falls between two characters.
std::string VariableLabel(const Variable& v, std::size_t maxBytes);

// Writes `sps`, which reads `csv` from the folder it is opened in.
void WriteSpssSyntax(const Table& table, const std::filesystem::path& csv, const std::filesystem::path& sps,
                     bool replace, const Coding& coding = {});

} // namespace survey
