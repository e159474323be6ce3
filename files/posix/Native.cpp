// The file calls and the error texts of a POSIX system.
#include "files/Native.h"

#include "files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Text in the given character set, through the C library's own conversion; a byte that makes no character in it
// shows as "?".
std::u16string DecodeText(std::string_view bytes, const char* codeset)
{
    std::u16string out;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const iconv_t convert = ::iconv_open("UTF-16LE", codeset);
#else
    const iconv_t convert = ::iconv_open("UTF-16BE", codeset);
#endif
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        for (char c : bytes)
            out += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'?';
        return out;
    }
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char16_t buffer[256];
        char* outPlace = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(convert, &in, &inLeft, &outPlace, &outLeft);
        out.append(buffer, (sizeof buffer - outLeft) / sizeof(char16_t));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += u'?';
            ++in;
            --inLeft;
            ::iconv(convert, nullptr, nullptr, nullptr, nullptr);
        }
    }
    ::iconv_close(convert);
    return out;
}

int Fd(native::Handle handle) { return static_cast<int>(handle); }

} // namespace

Cause CauseOf(Error error) { return CauseOfErrno(error); }

// The reason in the language of the user's locale, where the system has it there, and converted from that locale's
// own character set.
std::u16string SystemReason(Error error)
{
    locale_t user = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (!user)
        user = ::duplocale(LC_GLOBAL_LOCALE); // the user's locale is not installed
    if (!user)
        return DecodeText(std::strerror(error), "ASCII");
    std::u16string text = DecodeText(::strerror_l(error, user), ::nl_langinfo_l(CODESET, user));
    ::freelocale(user);
    return text;
}

namespace native {

Error CreateNew(const std::filesystem::path& path, Handle& handle)
{
    // O_EXCL refuses any name that exists, a link dangling or not included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    handle = fd;
    return 0;
}

Error OpenToAppend(const std::filesystem::path& path, Handle& handle, std::uint64_t& size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const Error error = errno;
        ::close(fd);
        return error;
    }
    handle = fd;
    size = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

Error WriteAt(Handle handle, std::uint64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(Fd(handle), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return 0;
}

Error Sync(Handle handle) { return ::fsync(Fd(handle)) == 0 ? 0 : errno; }

Error Close(Handle handle) { return ::close(Fd(handle)) == 0 ? 0 : errno; }

void Remove(const std::filesystem::path& path) { ::unlink(path.c_str()); }

bool Exists(const std::filesystem::path& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

Error Rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace)
{
    if (replace)
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // Where the file system has no renaming that keeps a name: a hard link never replaces an existing name, and
    // the temporary name goes afterwards.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

// A file's name is kept by its folder: until the folder reaches the disk as well, a power cut can still lose the
// name of a file whose data is safe.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::vector<std::filesystem::path> TemporaryFolders()
{
    const char* set = std::getenv("TMPDIR");
    return {set && *set ? std::filesystem::path(set) : std::filesystem::path("/tmp")};
}

std::filesystem::path ComparablePath(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        path = std::filesystem::absolute(folder, ec).lexically_normal();
    if (path.has_relative_path() && !path.has_filename())
        path = path.parent_path();
    return path;
}

bool SyncFileSystem(const std::filesystem::path& folder)
{
#ifdef __linux__
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
#else
    (void)folder;
    return false;
#endif
}

} // namespace native

} // namespace files
