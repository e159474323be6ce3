// Files a test writes and reads: a temporary current folder, the names in a folder, a file's bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing {

// The names of the entries of a folder, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);
// A file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// A temporary folder made the current folder for the lifetime of the object.
class TempCurrentFolder {
public:
    TempCurrentFolder();
    ~TempCurrentFolder();
    TempCurrentFolder(const TempCurrentFolder&) = delete;
    TempCurrentFolder& operator=(const TempCurrentFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The names of the files in it, sorted.
    std::vector<std::string> Files() const { return FilesIn(path_); }
    std::string Read(const std::string& name) const { return ReadFile(path_ / name); }

    // What a test program checks of the files in every such folder before it goes; the programs that drive the
    // forms check that each result file the program saved passes the result-file validator.
    static void CheckBeforeRemoval(std::function<void(const std::filesystem::path&)> check);
    // For a test that saves a result list made by hand, not one that the forms could give: its files are not
    // checked.
    void SkipCheck() { checked_ = false; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
    bool checked_ = true;
};

} // namespace testing
