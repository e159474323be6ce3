// The commands of survey-results; each takes the arguments after its name and returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace survey {

// Exit statuses.
inline constexpr int Success = 0;
inline constexpr int SomeInvalid = 1; // the work is done, but some result files are invalid
inline constexpr int Failed = 2;      // nothing was done: wrong usage or an input or output that failed

int Collect(const std::vector<std::string>& args);
int Check(const std::vector<std::string>& args);
int Export(const std::vector<std::string>& args);
int Report(const std::vector<std::string>& args);
int Compare(const std::vector<std::string>& args);
// Folders dropped onto the program: check them, write the workbook and the report into the first one.
int DropFolders(const std::vector<std::string>& folders);

} // namespace survey
