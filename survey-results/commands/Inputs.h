// The result files named on the command line: files as given, folders searched for "*.dat" at any depth.
#pragma once

#include "results/ResultFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

// A folder the files were found in, shared by its files: its path, and the shown path of its files up to their
// names.
struct InputFolder {
    std::filesystem::path Path;
    std::string Shown;
    bool IsFile = false; // the path is the file's own: a file named by the user, or a name kept as it is
};

// One result file. A million of them are held at once, so a file keeps its folder shared and its name once.
class InputFile {
public:
    // A file `name` (as shown, and in UTF-8 the name on the disk) in the folder; or, when the folder IsFile, the
    // folder's file itself shown as `name`.
    InputFile(std::shared_ptr<const InputFolder> folder, std::string name, bool partial)
        : folder_(std::move(folder)), name_(std::move(name)), Partial(partial)
    {
    }

    std::filesystem::path Path() const;
    // The path as the user gave it, joined with the rest, as the tool shows names (ShownText).
    std::string Shown() const { return folder_->Shown + name_; }
    // The file's name in UTF-8 (IdentityName of its path), the part of its identity besides its bytes.
    std::string Name() const;
    // In the order of their shown paths.
    friend bool operator<(const InputFile& a, const InputFile& b);

private:
    std::shared_ptr<const InputFolder> folder_;
    std::string name_;

public:
    bool Partial = false; // a save cut short: "x.dat.part123456", the program's temporary file
};

bool IsResultFileName(const std::filesystem::path& path);
// "14305512.dat.part123456": the temporary file of a save that a kill or a power cut stopped before the file got its
// name.
bool IsPartialSaveName(const std::filesystem::path& path);

struct FindOptions {
    std::filesystem::path Skip; // a folder not to enter (the archive being filled)
    bool Partial = false;       // the temporary files of saves cut short as well
};

struct FoundFiles {
    std::vector<InputFile> Files;
    std::size_t UnreadFolders = 0; // folders that could not be read, each named on standard error
};

// Every result file under the given paths, in order of their shown paths, each once. Links to folders are followed,
// a folder reached twice (a loop) is entered once. A path that does not exist throws Failure; a folder that cannot
// be read is named on standard error and the search goes on with the rest.
FoundFiles FindResultFiles(const std::vector<std::string>& paths, const FindOptions& options = {});

// A result file is small: anything larger is not one, and is not read.
inline constexpr std::uintmax_t MaxResultFileBytes = 4u << 20;

// Reads a regular file of at most MaxResultFileBytes in bounded pieces; false with the reason when it cannot (not a
// regular file, too large, a read error).
bool ReadResultFile(const std::filesystem::path& path, std::string& bytes, std::string& reason);

// Reads a whole file of any size (the archive's index); false with the reason when it cannot.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& reason);

// Reads the file as ReadResultFile does and checks it; false when it cannot be read, which is one error on line 0.
bool ReadAndCheck(const InputFile& file, std::string& bytes, results::CheckedFile& checked);

} // namespace survey
