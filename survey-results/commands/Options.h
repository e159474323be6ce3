// The command line of one command: paths, "-o FILE", "--force", "--help".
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
};

// Throws Failure for an unknown option or a missing value. With --help the command's help is printed and
// nothing is returned: the command has nothing more to do.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, bool takesOutput, const char* help);

// An output file may be replaced only with --force; checked before any work is done.
void RefuseExisting(const std::vector<std::string>& outputs, bool force);

} // namespace survey
