// The SPSS syntax beside a table's CSV file: it reads the data and gives every variable its label, its value
// labels and its measurement level, so that SPSS and PSPP open the table ready for analysis.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>

namespace survey {

// Writes `sps`, which reads `csv` from the folder it is opened in.
void WriteSpssSyntax(const Table& table, const std::filesystem::path& csv, const std::filesystem::path& sps,
                     bool replace);

} // namespace survey
