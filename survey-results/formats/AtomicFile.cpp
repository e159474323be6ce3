#include "survey-results/formats/AtomicFile.h"

#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include <cerrno>
#include <random>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace survey {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t BufferSize = 1 << 20;

#ifdef _WIN32
int OpenNew(const fs::path& path)
{
    return ::_wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long long WriteSome(int fd, const char* data, std::size_t size)
{
    return ::_write(fd, data, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}
int Seek(int fd, std::uint64_t offset)
{
    return ::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0 ? -1 : 0;
}
int Sync(int fd) { return ::_commit(fd); }
int Close(int fd) { return ::_close(fd); }
void Remove(const fs::path& path) { ::_wunlink(path.c_str()); }

// The errno value closest to a Windows error, so that one table of reasons serves both.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    default:
        return EIO;
    }
}

// 0, EEXIST when the name is taken and not to be replaced, or another errno value.
int Rename(const fs::path& from, const fs::path& to, bool replace)
{
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (replace)
        flags |= MOVEFILE_REPLACE_EXISTING;
    if (::MoveFileExW(from.c_str(), to.c_str(), flags))
        return 0;
    return ErrnoOf(::GetLastError());
}
void SyncFolder(const fs::path&) {} // MOVEFILE_WRITE_THROUGH has made the new name durable
#else
int OpenNew(const fs::path& path) { return ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644); }
long long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int Seek(int fd, std::uint64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? -1 : 0; }
int Sync(int fd) { return ::fsync(fd); }
int Close(int fd) { return ::close(fd); }
void Remove(const fs::path& path) { ::unlink(path.c_str()); }

int Rename(const fs::path& from, const fs::path& to, bool replace)
{
    if (replace)
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // A hard link never replaces an existing name; the temporary name goes afterwards.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

// The new name survives a power cut only once the folder itself is on the disk.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

void WriteAll(int fd, std::string_view bytes, int& error)
{
    while (!bytes.empty()) {
        const long long n = WriteSome(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target))
{
    std::random_device random;
    const fs::path folder = target_.parent_path();
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = folder / PathFromUtf8("." + PathText(target_.filename()) + ".tmp" + std::to_string(random() % 1000000));
        fd_ = OpenNew(temp_);
        if (fd_ < 0 && errno != EEXIST)
            Fail(errno);
    }
    if (fd_ < 0)
        Fail(EEXIST);
    buffer_.reserve(BufferSize);
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        Close(fd_);
    if (!committed_)
        Remove(temp_);
}

void AtomicFile::Fail(int error) const
{
    throw Failure("Не удалось записать файл " + PathText(target_) + ": " + ErrnoText(error));
}

void AtomicFile::Flush()
{
    int error = 0;
    WriteAll(fd_, buffer_, error);
    if (error)
        Fail(error);
    written_ += buffer_.size();
    buffer_.clear();
}

void AtomicFile::Write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > BufferSize)
        Flush();
    if (bytes.size() >= BufferSize) {
        int error = 0;
        WriteAll(fd_, bytes, error);
        if (error)
            Fail(error);
        written_ += bytes.size();
        return;
    }
    buffer_ += bytes;
}

void AtomicFile::Patch(std::uint64_t offset, std::string_view bytes)
{
    if (offset >= written_) {
        buffer_.replace(static_cast<std::size_t>(offset - written_), bytes.size(), bytes);
        return;
    }
    Flush();
    int error = 0;
    if (Seek(fd_, offset) != 0)
        Fail(errno);
    WriteAll(fd_, bytes, error);
    if (error)
        Fail(error);
    if (Seek(fd_, written_) != 0)
        Fail(errno);
}

bool AtomicFile::Commit(bool replace) { return CommitAs(target_, replace); }

void AtomicFile::CommitOrRefuse(bool replace)
{
    if (!Commit(replace))
        throw Failure(AlreadyExists(PathText(target_)));
}

bool AtomicFile::CommitAs(const fs::path& target, bool replace)
{
    target_ = target;
    if (fd_ >= 0) {
        Flush();
        if (Sync(fd_) != 0)
            Fail(errno);
        const int closed = Close(fd_);
        fd_ = -1;
        if (closed != 0)
            Fail(errno);
    }
    const int error = Rename(temp_, target_, replace);
    if (error == EEXIST && !replace)
        return false;
    if (error)
        Fail(error);
    committed_ = true;
    SyncFolder(target_.parent_path());
    return true;
}

void WriteFileReplacing(const fs::path& target, std::string_view bytes)
{
    AtomicFile file(target);
    file.Write(bytes);
    file.Commit(true);
}

} // namespace survey
