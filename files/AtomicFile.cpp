/*
 * Builds a file under a temporary name in the target's folder and renames it once complete, so the
 * target name does not show a half-written file. Create opens the temporary, Write and Patch fill
 * it through a buffer, and Commit flushes, syncs, closes and renames. The first failed write, sync
 * or close is kept in failed_, and later calls return it instead of continuing. A temporary that
 * was never committed is removed by the destructor.
 */
#include "files/AtomicFile.h"

#include "files/Native.h"
#include "files/Seams.h"
#include "files/Text.h"

#include <algorithm>
#include <random>

namespace files {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t BufferSize = 1 << 20;
constexpr std::string_view PartSuffix = ".part";
constexpr std::size_t PartDigits = 6;

// Both values are shared by the whole process: syncFault stands in for every file sync until set
// back to 0, while cut is used up by the next Close of an open file.
Error syncFault = 0;
seams::Cut cut = seams::Cut::None;

} // namespace

void seams::FailSyncsWith(Error error) { syncFault = error; }
void seams::CutNextCommitAt(Cut step) { cut = step; }

AtomicFile::~AtomicFile()
{
    if (open_)
        native::Close(handle_);
    if (!temp_.empty() && !committed_)
        native::Remove(temp_);
}

std::string_view PartTargetName(std::string_view fileName)
{
    // The last suffix counts, and one to six digits must follow it: "a.dat.part000042" gives
    // "a.dat", while "a.part" and ".part12" give an empty result.
    const std::size_t at = fileName.rfind(PartSuffix);
    if (at == std::string_view::npos || at == 0)
        return {};
    const std::string_view digits = fileName.substr(at + PartSuffix.size());
    if (digits.empty() || digits.size() > PartDigits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return fileName.substr(0, at);
}

Error AtomicFile::Create(const fs::path& target, Temporary naming)
{
    // Seeded once: opening the system's source of randomness for every file costs more than writing a small one.
    thread_local std::mt19937 random{std::random_device{}()};
    const std::string name = PathUtf8(target.filename());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string number = std::to_string(random() % 1000000);
        // Padding keeps the number at six digits, so 42 becomes "000042". A taken name draws
        // another number, up to 100 times.
        number.insert(0, PartDigits - number.size(), '0');
        const fs::path temp =
            target.parent_path() / PathFromUtf8(naming == Temporary::Part ? name + std::string(PartSuffix) + number
                                                                          : "." + name + ".tmp" + number);
        const Error error = native::CreateNew(temp, handle_);
        if (error == NameTaken)
            continue;
        if (error)
            return error;
        temp_ = temp;
        open_ = true;
        return 0;
    }
    return NameTaken;
}

Error AtomicFile::Flush()
{
    if (const Error error = native::WriteAt(handle_, written_, buffer_))
        return error;
    // written_ is the file offset at which buffer_ begins, so both change only after the write
    // succeeded.
    written_ += buffer_.size();
    buffer_.clear();
    return 0;
}

Error AtomicFile::Write(std::string_view bytes)
{
    if (!open_ || failed_)
        return failed_ ? failed_ : NotOpen;
    if (buffer_.size() + bytes.size() > BufferSize)
        if (const Error error = Flush())
            return failed_ = error;
    // The buffer is empty here: either it was just flushed, or a block this large fitted only
    // because nothing was waiting. Writing directly therefore keeps the byte order.
    if (bytes.size() >= BufferSize) {
        if (const Error error = native::WriteAt(handle_, written_, bytes))
            return failed_ = error;
        written_ += bytes.size();
        return 0;
    }
    buffer_ += bytes;
    return 0;
}

Error AtomicFile::Patch(std::uint64_t offset, std::string_view bytes)
{
    if (!open_ || failed_)
        return failed_ ? failed_ : NotOpen;
    // The part still in the buffer is patched there, the part on the disk there.
    if (offset + bytes.size() > written_) {
        // With written_ 100, offset 90 and 20 bytes, onDisk is 10 and at is 0: the last 10 bytes
        // go into the buffer, the first 10 to disk at 90. The offset must not lie past the end of
        // the data written so far.
        const std::size_t onDisk = offset < written_ ? static_cast<std::size_t>(written_ - offset) : 0;
        const std::size_t at = static_cast<std::size_t>(offset + onDisk - written_);
        buffer_.replace(at, std::min(bytes.size() - onDisk, buffer_.size() - at), bytes.substr(onDisk));
        bytes = bytes.substr(0, onDisk);
    }
    if (bytes.empty())
        return 0;
    if (const Error error = native::WriteAt(handle_, offset, bytes))
        return failed_ = error;
    return 0;
}

Error AtomicFile::Close(bool sync)
{
    if (open_ && cut != seams::Cut::None)
        return CutShort();
    if (open_) {
        // The handle is closed even after a failure, and the earliest error is the one reported.
        Error error = failed_ ? failed_ : Flush();
        if (!error && sync)
            error = syncFault ? syncFault : native::Sync(handle_);
        const Error closed = native::Close(handle_);
        open_ = false;
        if (!error)
            error = closed;
        if (error) {
            // The file is not known to be whole: it never takes a name.
            native::Remove(temp_);
            temp_.clear();
            failed_ = error;
        }
    }
    if (failed_)
        return failed_;
    // A closed but unnamed file passes with 0, so Commit may follow Close, or be repeated after a
    // failed rename.
    if (temp_.empty() || committed_)
        return NotOpen;
    return 0;
}

Error AtomicFile::Name(const fs::path& target, bool replace)
{
    if (const Error error = native::Rename(temp_, target, replace))
        return error;
    committed_ = true;
    return 0;
}

Error AtomicFile::Commit(const fs::path& target, bool replace)
{
    // The data is synced before the rename, so that a power loss cannot leave the target name on
    // unwritten content.
    if (const Error error = Close(true))
        return error;
    if (const Error error = Name(target, replace))
        return error;
    native::SyncFolder(target.parent_path());
    return 0;
}

Error AtomicFile::CutShort()
{
    const seams::Cut step = cut;
    cut = seams::Cut::None;
    // WhileWriting leaves half the buffer on disk, AfterWriting all of it unsynced, and other
    // steps all of it synced; none reaches the rename.
    if (step == seams::Cut::WhileWriting)
        (void)native::WriteAt(handle_, written_, std::string_view(buffer_).substr(0, buffer_.size() / 2));
    else if (!failed_ && !Flush() && step != seams::Cut::AfterWriting)
        (void)native::Sync(handle_);
    native::Close(handle_);
    open_ = false;
    // What the system does for a killed program: its file stays, under the temporary name.
    temp_.clear();
    return failed_ = seams::Stopped;
}

Error AtomicFile::Push()
{
    if (!open_ || failed_)
        return failed_ ? failed_ : NotOpen;
    if (const Error error = Flush())
        return failed_ = error;
    return 0;
}

Error AtomicFile::CommitSynced(const fs::path& target, bool replace)
{
    // Nothing is synced here, so durability is up to the caller, for instance through one
    // SyncFileSystem for many files.
    if (const Error error = Close(false))
        return error;
    return Name(target, replace);
}

bool SyncFileSystem(const fs::path& folder) { return native::SyncFileSystem(folder); }

void SyncFolder(const fs::path& folder) { native::SyncFolder(folder); }

Error AppendSynced(const fs::path& path, std::string_view bytes)
{
    native::Handle handle = -1;
    std::uint64_t size = 0;
    Error error = native::OpenToAppend(path, handle, size);
    if (error)
        return error;
    // The bytes go in place at the size found on opening, with no temporary to fall back on.
    error = native::WriteAt(handle, size, bytes);
    if (!error)
        error = syncFault ? syncFault : native::Sync(handle);
    const Error closed = native::Close(handle);
    return error ? error : closed;
}

Error WriteNewFile(const fs::path& target, std::string_view bytes)
{
    // A name seen taken costs no file; one taken meanwhile is refused by the commit.
    if (native::Exists(target))
        return NameTaken;
    AtomicFile file;
    Error error = file.Create(target, AtomicFile::Temporary::Part);
    if (!error)
        error = file.Write(bytes);
    if (!error)
        error = file.Commit(target, false);
    return error;
}

} // namespace files
