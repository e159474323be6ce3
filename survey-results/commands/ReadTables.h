// Reading the result files into the tables that export, report and the dropped folders write out.
#pragma once

#include "survey-results/commands/Identity.h"
#include "survey-results/commands/Inputs.h"
#include "survey-results/commands/Options.h"
#include "survey-results/formats/Survey.h"

#include <functional>
#include <string>
#include <vector>

namespace survey {

// The result files under the paths of a command that writes one output; throws Failure without paths, without
// an output or when no file is found.
FoundFiles ResultFilesOf(const Options& options, const char* command);

// Checks every file, with a progress bar, and puts each valid respondent into the table of its questionnaire;
// `each` sees every file with its problems. A file that is an earlier one again (the same name and bytes) is read
// once and named on standard error; `identities`, where given, keeps the files with the same bytes under
// different names (a quality flag).
using CheckedEach = std::function<void(const InputFile&, const results::CheckedFile&)>;
Survey ReadSurvey(const std::vector<InputFile>& files, const std::string& progressLabel, const CheckedEach& each = {},
                  FileIdentities* identities = nullptr);

// Prints which files were left out, and a line of what was read, on standard error.
void ReportSkipped(const Survey& survey);

// ReadSurvey and ReportSkipped; throws Failure when no file is valid, as then there is nothing to write.
Survey ReadTables(const std::vector<InputFile>& files, const char* progressLabel);

// "Записан файл ..." for each output, on standard output.
void ReportWritten(const std::vector<std::string>& shownPaths);

} // namespace survey
