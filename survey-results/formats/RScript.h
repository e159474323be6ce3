// The R script beside a table's CSV file: base R alone reads the data with its encoding, turns every coded
// variable into a factor with the options' texts as its levels and gives each column its label as an attribute.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>

namespace survey {

// Writes `script`, which reads `csv` from R's working folder.
void WriteRScript(const Table& table, const std::filesystem::path& csv, const std::filesystem::path& script,
                  bool replace, const Coding& coding = {});

} // namespace survey
