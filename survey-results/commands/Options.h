// The command line of one command: paths, "-o FILE", "--force", "--help", and the export's choices.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace survey {

struct Options {
    std::vector<std::string> Paths;
    std::string Output;
    bool Force = false;
    bool Help = false;
    bool Labels = false;       // export: the options' texts in the cells
    bool MissingCodes = false; // export: -1 and -2 for the answers that are not there
};

// Throws Failure for an unknown option or a missing value. With --help the command's help is printed and
// nothing is returned: the command has nothing more to do.
// With `exportChoices` it takes the export's --labels and --missing-codes too.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, bool takesOutput, const char* help,
                                    bool exportChoices = false);

// An output file may be replaced only with --force; checked before any work is done.
void RefuseExisting(const std::vector<std::string>& outputs, bool force);

} // namespace survey
