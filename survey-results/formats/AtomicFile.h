// An output file that appears whole or not at all: written under a temporary name in its folder, flushed to
// the disk, then given its name in one step. Until then, and if anything fails, the name stays untouched.
#pragma once

#include "files/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

class AtomicFile {
public:
    // Creates the temporary file in the folder of `target`; throws Failure when it cannot.
    explicit AtomicFile(std::filesystem::path target);
    // The temporary file goes with the object unless it was committed.
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    void Write(std::string_view bytes);
    // Bytes written so far.
    std::uint64_t Size() const { return file_->Size(); }
    // Overwrites bytes already written at offset (a header whose content is known only later).
    void Patch(std::uint64_t offset, std::string_view bytes);

    // Flushes and syncs the file and gives it the target name. With replace, an existing file of that name is
    // replaced in the same step; without, the name must be free: false when it is taken (nothing changed then).
    bool Commit(bool replace);
    // Commit, or throw the refusal when the name is taken and not to be replaced.
    void CommitOrRefuse(bool replace);
    // Commit to another name in the same folder (a free name chosen after the first was taken).
    bool CommitAs(const std::filesystem::path& target, bool replace);

private:
    [[noreturn]] void Fail(files::Error error) const;

    std::filesystem::path target_;
    std::unique_ptr<files::AtomicFile> file_; // given to the open set by a commit
};

// The files of one output written whole together or none at all (a CSV file and its syntax for every
// questionnaire): while a set is open, committing a file writes it out and leaves it under its temporary name; the
// set's Commit then syncs and names them all, and when one fails removes those it has named and the rest.
class OutputSet {
public:
    OutputSet();  // the open set until it is destroyed
    ~OutputSet(); // removes the files not named
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // Names every file; throws Failure when one cannot be named, and then none of them stays.
    void Commit();

private:
    friend class AtomicFile;
    struct Entry {
        std::unique_ptr<files::AtomicFile> File;
        std::filesystem::path Target;
        bool Replace = false;
    };
    std::vector<Entry> entries_;
    OutputSet* outer_ = nullptr;
};

} // namespace survey
