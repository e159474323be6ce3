// The result files named on the command line: files as given, folders searched for "*.dat" at any depth.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace survey {

struct InputFile {
    std::filesystem::path Path;
    std::string Shown; // the path as the user gave it, joined with the rest, in UTF-8
};

bool IsResultFileName(const std::filesystem::path& path);

// Every result file under the given paths, in order of their shown paths, each once. A path that does not exist
// or a folder that cannot be read throws Failure; `skip` is a folder not to enter (the archive being filled).
std::vector<InputFile> FindResultFiles(const std::vector<std::string>& paths, const std::filesystem::path& skip = {});

// Reads a whole file; false with the reason when it cannot.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& reason);

} // namespace survey
