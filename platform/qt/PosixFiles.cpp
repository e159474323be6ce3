// Writing a new file without ever replacing one, on a POSIX system.
#include "platform/System.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <random>
#include <string_view>
#include <unistd.h>

namespace ui {

namespace {

// Text in the given character set, through the C library's own conversion; a byte that makes no character
// in it shows as "?".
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

// The system's reason for an error in the language of the user's locale, where the system has it there, and
// converted from that locale's own character set.
std::u16string Reason(int error)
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

WriteResult Failure(int error) { return {WriteStatus::Failed, Reason(error)}; }

// Gives the temporary file its final name unless that name exists.
int LinkNoReplace(const std::string& from, const std::string& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    return errno;
}

// A file's name is kept by its folder: until the folder reaches the disk as well, a power cut can still lose
// the name of a file whose data is safe. The file is complete and named by now, so a folder that cannot be
// synced does not make the saving fail (a retry would only write the same answers twice).
void SyncFolder(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

WriteResult WriteNewFile(const std::filesystem::path& path, const std::string& bytes)
{
    const std::string target = path.string();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return {WriteStatus::NameTaken, {}};

    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".part" + std::to_string(random() % 1000000);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return Failure(errno);
    }
    if (fd < 0)
        return Failure(EEXIST);

    int error = 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0) {
            error = ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error)
        error = LinkNoReplace(temp, target);
    if (!error)
        SyncFolder(path);
    if (error) {
        ::unlink(temp.c_str());
        if (error == EEXIST)
            return {WriteStatus::NameTaken, {}};
        return Failure(error);
    }
    return {WriteStatus::Written, {}};
}

} // namespace ui
