/*
 * Wraps the lower-level atomic file so that its error codes become Failure exceptions, and lets
 * several files be named as one group. An AtomicFile commits at once when no OutputSet is open;
 * otherwise CommitAs hands its file to the set, and OutputSet::Commit names them later. The two
 * are linked through the global openSet, which each set replaces on construction and restores when
 * it commits or is destroyed.
 */
#include "survey-results/formats/AtomicFile.h"

#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

namespace survey {

namespace fs = std::filesystem;

namespace {

// The innermost open set, or null. Sets must end in the reverse order of their creation, as each
// puts back the one it found.
OutputSet* openSet = nullptr;

} // namespace

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)), file_(std::make_unique<files::AtomicFile>())
{
    if (const files::Error error = file_->Create(target_, files::AtomicFile::Temporary::Hidden))
        Fail(error);
}

void AtomicFile::Fail(files::Error error) const
{
    throw Failure("Не удалось записать файл " + ShownPath(target_) + ": " + ErrorText(error));
}

void AtomicFile::Write(std::string_view bytes)
{
    if (const files::Error error = file_->Write(bytes))
        Fail(error);
}

void AtomicFile::Patch(std::uint64_t offset, std::string_view bytes)
{
    if (const files::Error error = file_->Patch(offset, bytes))
        Fail(error);
}

bool AtomicFile::Commit(bool replace) { return CommitAs(target_, replace); }

void AtomicFile::CommitOrRefuse(bool replace)
{
    if (!Commit(replace))
        throw Failure(AlreadyExists(ShownPath(target_)));
}

bool AtomicFile::CommitAs(const fs::path& target, bool replace)
{
    // Stored first so that later error messages name the file actually asked for.
    target_ = target;
    if (openSet) {
        // Every byte is with the system before any file of the set takes its name.
        if (const files::Error error = file_->Push())
            Fail(error);
        // The set owns the file from here on, so Write, Patch and Size must not be called on this
        // object again. True means only "accepted": a taken name shows up later, in
        // OutputSet::Commit.
        openSet->entries_.push_back({std::move(file_), target_, replace});
        return true;
    }
    const files::Error error = file_->Commit(target_, replace);
    // The one failure that is not thrown: the caller may try CommitAs with another name.
    if (error == files::NameTaken && !replace)
        return false;
    if (error)
        Fail(error);
    return true;
}

OutputSet::OutputSet() : outer_(openSet) { openSet = this; }

OutputSet::~OutputSet() { openSet = outer_; }

void OutputSet::Commit()
{
    // The set closes before any naming, so a commit made after this, even after a failure, goes to
    // the outer set or straight to disk.
    openSet = outer_;
    for (std::size_t named = 0; named < entries_.size(); ++named) {
        const Entry& entry = entries_[named];
        const files::Error error = entry.File->Commit(entry.Target, entry.Replace);
        if (!error)
            continue;
        for (std::size_t i = 0; i < named; ++i) {
            std::error_code ec;
            fs::remove(entries_[i].Target, ec);
        }
        // Copied because `entry` refers into entries_, which is cleared before the message is
        // built.
        const fs::path target = entry.Target;
        const bool replace = entry.Replace;
        entries_.clear(); // the files not named go with their objects
        if (error == files::NameTaken && !replace)
            throw Failure(AlreadyExists(PathText(target)));
        throw Failure("Не удалось записать файл " + PathText(target) + ": " + ErrorText(error));
    }
    entries_.clear();
}

} // namespace survey
