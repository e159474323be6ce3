// A file that appears under its name whole or not at all: written under a temporary name in the folder of its
// target, flushed to the disk, then given its name in one step, and the folder flushed so that the name outlasts a
// power cut. Until then, and if anything fails, the target name stays untouched.
#pragma once

#include "files/Errors.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// Commit's error when the name is taken and not to be replaced: by a file, a folder or a link, dangling or not.
#ifdef _WIN32
inline constexpr Error NameTaken = 80; // ERROR_FILE_EXISTS
#else
inline constexpr Error NameTaken = EEXIST;
#endif

// The error of writing to an AtomicFile that is not open (not created, or committed already).
#ifdef _WIN32
inline constexpr Error NotOpen = 6; // ERROR_INVALID_HANDLE
#else
inline constexpr Error NotOpen = EBADF;
#endif

// The target's name of a temporary file that AtomicFile named with Temporary::Part ("x.dat" for
// "x.dat.part123456": the target's name, ".part" and one to six digits), or empty for any other name.
std::string_view PartTargetName(std::string_view fileName);

class AtomicFile {
public:
    // How the temporary file is named beside the target "x.dat": "x.dat.part123456", or hidden, ".x.dat.tmp123456".
    enum class Temporary { Part, Hidden };

    AtomicFile() = default;
    ~AtomicFile(); // removes the temporary file unless it was committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside the target.
    [[nodiscard]] Error Create(const std::filesystem::path& target, Temporary naming);
    const std::filesystem::path& TemporaryPath() const { return temp_; }

    [[nodiscard]] Error Write(std::string_view bytes);
    // Bytes written so far.
    std::uint64_t Size() const { return written_ + buffer_.size(); }
    // Overwrites bytes already written from offset on (a header whose content is known only later).
    [[nodiscard]] Error Patch(std::uint64_t offset, std::string_view bytes);

    // Writes what is buffered, syncs and closes the file (once), then gives it the name target in the same folder.
    // With replace an existing file of that name is replaced in the same step; without, the name must be free, and
    // the error is NameTaken where it is not (the file stays, to be committed under another name).
    [[nodiscard]] Error Commit(const std::filesystem::path& target, bool replace);

    // For a batch of files that the system puts on the disk together rather than one sync each: Push hands what is
    // buffered to the system without syncing it; once SyncFileSystem has put the batch on the disk, CommitSynced
    // closes and names each file without syncing it again, and one SyncFolder after the last keeps the names.
    [[nodiscard]] Error Push();
    [[nodiscard]] Error CommitSynced(const std::filesystem::path& target, bool replace);

private:
    Error Flush();
    Error CutShort();
    Error Close(bool sync);
    Error Name(const std::filesystem::path& target, bool replace);

    std::filesystem::path temp_;
    std::intptr_t handle_ = -1;
    std::string buffer_;
    std::uint64_t written_ = 0;
    Error failed_ = 0; // why the file was closed without its name
    bool open_ = false;
    bool committed_ = false;
};

// Writes a whole file that must not exist yet, as AtomicFile does; NameTaken when the name is taken. The temporary
// file's name is the target's with ".part" and six digits.
[[nodiscard]] Error WriteNewFile(const std::filesystem::path& target, std::string_view bytes);

// Puts every byte written so far to the file system that holds folder on the disk in one call (Linux: syncfs);
// false where the system has no such call or it failed: each file is synced on its own then (Commit).
bool SyncFileSystem(const std::filesystem::path& folder);
// Makes the names given in folder outlast a power cut (after CommitSynced).
void SyncFolder(const std::filesystem::path& folder);

// Appends bytes to the end of an existing file and syncs it: a list on the disk that grows with what it lists.
[[nodiscard]] Error AppendSynced(const std::filesystem::path& path, std::string_view bytes);

} // namespace files
