/*
 * Turns the paths of a command line into a sorted list of result files, and reads such files
 * within a size limit. FindResultFiles walks the folders with a stack and stores what it finds
 * through FileIn, which lets the files of one folder share an InputFolder; InputFile::Path later
 * rebuilds the path from the two parts. Trouble with one folder is collected as text and the walk
 * goes on, while a path that does not exist ends it with an exception. ReadAndCheck takes one
 * file, reads it through ReadResultFile and hands the bytes to the checker.
 */
#include "survey-results/commands/Inputs.h"

#include "files/AtomicFile.h"
#include "survey-results/commands/Console.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <utility>

#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace survey {

namespace fs = std::filesystem;

namespace {

// The length test keeps the indexes from the end in range, and bit 0x20 folds ASCII case, so
// "1.DAT" matches. A bare ".dat" matches too when it is passed as a whole name.
bool EndsWithDat(std::string_view name)
{
    return name.size() >= 4 && name[name.size() - 4] == '.' && (name[name.size() - 3] | 0x20) == 'd' &&
           (name[name.size() - 2] | 0x20) == 'a' && (name[name.size() - 1] | 0x20) == 't';
}

std::string FolderError(const std::string& shown, const std::error_code& ec)
{
    return "Не удалось прочитать папку " + ShownText(shown) + ": " + ErrnoText(ec.value()) + "\n";
}

#ifndef _WIN32
// On POSIX systems a folder can be opened for reading without an error, so ReadResultFile
// recognises it by its mode and words it here with the system's own text for EISDIR.
std::string NotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return ErrnoText(EISDIR);
    if (S_ISFIFO(mode))
        return "это не обычный файл, а именованный канал (FIFO)";
    if (S_ISSOCK(mode))
        return "это не обычный файл, а сокет";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "это не обычный файл, а устройство";
    return "это не обычный файл";
}
#endif

std::string TooLarge(std::uintmax_t size)
{
    return "файл слишком велик (" + std::to_string(size >> 20) +
           " МБ): это не файл результатов, они не больше нескольких килобайт";
}

// a + b against c + d, as the joined strings compare.
int CompareJoined(std::string_view a, std::string_view b, std::string_view c, std::string_view d)
{
    // Each pass compares as many characters as both current pieces have, and a side whose piece
    // runs out moves to its second one. "ab"+"c" against "a"+"bd": "a" equals "a", then "b" equals
    // "b", then "c" is less than "d". No joined string is allocated, which counts in a sort of
    // many files.
    for (;;) {
        if (a.empty()) {
            if (b.empty())
                return c.empty() && d.empty() ? 0 : -1;
            a = std::exchange(b, {});
            continue;
        }
        if (c.empty()) {
            if (d.empty())
                return 1;
            c = std::exchange(d, {});
            continue;
        }
        const std::size_t n = std::min(a.size(), c.size());
        if (const int order = a.substr(0, n).compare(c.substr(0, n)))
            return order;
        a.remove_prefix(n);
        c.remove_prefix(n);
    }
}

// The file `path` listed in `folder`, shown as `shown`. Its folder is `here` when the file's name is the end of what
// is shown and reads back as the same name; `here` becomes a new folder when its shown path differs. Otherwise the
// file keeps its own path and shown path.
InputFile FileIn(std::shared_ptr<const InputFolder>& here, const fs::path& folder, const fs::path& path,
                 std::string shown, bool partial)
{
    const fs::path name = path.filename();
    std::string utf8 = PathText(name);
    // The parts must give back exactly what they came from, because the full path and the full
    // shown text are not kept. A name that ShownText altered, or that does not survive the trip
    // through UTF-8, fails here and takes the fallback below.
    if (shown.size() > utf8.size() && std::string_view(shown).ends_with(utf8) &&
        PathFromUtf8(utf8).native() == name.native() && (folder / name).native() == path.native()) {
        shown.resize(shown.size() - utf8.size());
        if (!here || here->Shown != shown)
            here = std::make_shared<const InputFolder>(InputFolder{folder, std::move(shown)});
        return InputFile(here, std::move(utf8), partial);
    }
    return InputFile(std::make_shared<const InputFolder>(InputFolder{path, {}, true}), std::move(shown), partial);
}

} // namespace

fs::path InputFile::Path() const { return folder_->IsFile ? folder_->Path : folder_->Path / PathFromUtf8(name_); }

std::string InputFile::Name() const { return folder_->IsFile ? PathText(folder_->Path.filename()) : name_; }

bool operator<(const InputFile& a, const InputFile& b)
{
    if (a.folder_ == b.folder_)
        return a.name_ < b.name_;
    return CompareJoined(a.folder_->Shown, a.name_, b.folder_->Shown, b.name_) < 0;
}

// extension() is empty for a file called just ".dat", so that is not a result file; "x.dat.part1"
// has the extension ".part1" and is not one either.
bool IsResultFileName(const fs::path& path) { return EndsWithDat(PathText(path.extension())); }

bool IsPartialSaveName(const fs::path& path)
{
    const std::string name = PathText(path.filename());
    const std::string_view target = files::PartTargetName(name);
    return !target.empty() && EndsWithDat(target);
}

FoundFiles FindResultFiles(const std::vector<std::string>& paths, const FindOptions& options)
{
    FoundFiles result;
    std::vector<InputFile>& found = result.Files;
    std::error_code skipError;
    const fs::path skip = options.Skip.empty() ? fs::path() : fs::weakly_canonical(options.Skip, skipError);
    std::string problems;
    bool linked = false;
    for (const std::string& given : paths) {
        const fs::path root = PathFromUtf8(given);
        std::error_code ec;
        const fs::file_status status = fs::status(root, ec);
        if (!fs::exists(status))
            throw Failure("Нет такого файла или папки: " + ShownText(given));
        if (!fs::is_directory(status)) {
            // A file named by the user is read whatever its name.
            found.emplace_back(std::make_shared<const InputFolder>(InputFolder{root, {}, true}), ShownText(given),
                               options.Partial && IsPartialSaveName(root));
            continue;
        }
        std::string prefix = given;
        // Files are shown under the argument as typed: "data" gets the platform's separator added,
        // "data/" stays as it is.
        if (!prefix.empty() && prefix.back() != '/' &&
            prefix.back() != static_cast<char>(fs::path::preferred_separator))
            prefix += static_cast<char>(fs::path::preferred_separator);
        auto shownOf = [&](const fs::path& path) {
            fs::path relative = path.lexically_relative(root);
            return prefix + PathText(relative.make_preferred());
        };
        // Each folder is entered once, however many links lead to it.
        std::set<fs::path> entered;
        std::vector<fs::path> pending{root};
        while (!pending.empty()) {
            const fs::path folder = std::move(pending.back());
            pending.pop_back();
            const fs::path real = fs::weakly_canonical(folder, ec);
            if (!skip.empty() && real == skip)
                continue;
            // When the real path cannot be found, the path as reached stands in for it.
            if (!entered.insert(ec ? folder : real).second)
                continue;
            const std::string shownFolder = folder == root ? given : shownOf(folder);
            std::shared_ptr<const InputFolder> here;
            fs::directory_iterator it(folder, ec);
            if (ec) {
                problems += FolderError(shownFolder, ec);
                ++result.UnreadFolders;
                continue;
            }
            // increment with an error code ends the loop on a failure instead of throwing. The
            // check after the loop then reports the folder, and the files found so far stay in the
            // list.
            for (; it != fs::directory_iterator(); it.increment(ec)) {
                const fs::directory_entry& entry = *it;
                std::error_code typeError;
                const bool link = entry.is_symlink(typeError);
                if (entry.is_directory(typeError)) {
                    if (link) {
                        // is_directory follows links, so a link may lead back to a folder above
                        // it. Its target is compared with the folders already entered, so that the
                        // user is told of the skipped link; the check at the top of the walk would
                        // drop it silently.
                        const fs::path target = fs::weakly_canonical(entry.path(), typeError);
                        if (entered.count(target) ||
                            std::find(pending.begin(), pending.end(), entry.path()) != pending.end()) {
                            problems += "Ссылка " + ShownText(shownOf(entry.path())) +
                                        " пропущена: она ведёт в папку, которая уже просмотрена\n";
                            continue;
                        }
                        linked = true;
                    }
                    pending.push_back(entry.path());
                    continue;
                }
                // This follows links as well: a link to a regular file is taken, while pipes,
                // sockets and links that lead nowhere are left out.
                if (!entry.is_regular_file(typeError))
                    continue;
                const bool partial = options.Partial && IsPartialSaveName(entry.path());
                if (partial || IsResultFileName(entry.path()))
                    found.push_back(FileIn(here, folder, entry.path(), ShownText(shownOf(entry.path())), partial));
                linked = linked || link;
            }
            if (ec) {
                problems += FolderError(shownFolder, ec);
                ++result.UnreadFolders;
            }
        }
    }
    if (!problems.empty())
        console::Err(problems);
    // The sort has to come before the removal of duplicates, which keeps the first path met: when
    // "a/1.dat" and "b/1.dat" lead to one file, "a/1.dat" stays.
    std::sort(found.begin(), found.end());
    // A single argument without links gives each file one path, so the lookup of a real path per
    // file is saved.
    if (paths.size() < 2 && !linked)
        return result;
    // The same file reached through two arguments or through a link counts once.
    std::set<fs::path> seen;
    std::vector<InputFile> unique;
    unique.reserve(found.size());
    for (InputFile& file : found) {
        std::error_code ec;
        if (seen.insert(fs::weakly_canonical(file.Path(), ec)).second)
            unique.push_back(std::move(file));
    }
    found = std::move(unique);
    return result;
}

bool ReadResultFile(const fs::path& path, std::string& bytes, std::string& reason)
{
    // A caller may pass the same buffer for file after file. After a failure it can hold part of a
    // file, so its contents count only when the result is true.
    bytes.clear();
#ifdef _WIN32
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status) || (fs::exists(status) && !fs::is_regular_file(status))) {
        reason = fs::is_directory(status) ? ErrnoText(EISDIR) : "это не обычный файл";
        return false;
    }
    std::FILE* file = ::_wfopen(path.c_str(), L"rb");
    if (!file) {
        reason = ErrnoText(errno);
        return false;
    }
    auto readSome = [file](char* buffer, std::size_t size) -> long long {
        const std::size_t n = std::fread(buffer, 1, size, file);
        return n == 0 && std::ferror(file) ? -1 : static_cast<long long>(n);
    };
    auto close = [file] { std::fclose(file); };
    // A size that cannot be had counts as 0, which leaves the limit to the reading loop.
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        size = 0;
#else
    // Without waiting: opening a named pipe for reading would block until a writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    auto close = [fd] { ::close(fd); };
    struct stat status;
    // The open descriptor is examined, not the path, so type and size belong to the very file that
    // is read.
    const bool statted = ::fstat(fd, &status) == 0;
    if (!statted || !S_ISREG(status.st_mode)) {
        // The reason is built before close(), which may change errno.
        reason = statted ? NotRegular(status.st_mode) : ErrnoText(errno);
        close();
        return false;
    }
    auto readSome = [fd](char* buffer, std::size_t size) -> long long {
        for (;;) {
            // A signal can interrupt read() before it delivers anything; that is no error of the
            // file, so the call is repeated.
            const ssize_t n = ::read(fd, buffer, size);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    };
    const std::uintmax_t size = static_cast<std::uintmax_t>(status.st_size);
#endif
    if (size > MaxResultFileBytes) {
        reason = TooLarge(size);
        close();
        return false;
    }
    char buffer[65536];
    for (;;) {
        const long long n = readSome(buffer, sizeof buffer);
        if (n < 0) {
            reason = ErrnoText(errno);
            close();
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is bounded all the same.
        if (bytes.size() > MaxResultFileBytes) {
            reason = TooLarge(bytes.size());
            close();
            return false;
        }
    }
    close();
    return true;
}

bool ReadWholeFile(const fs::path& path, std::string& bytes, std::string& reason)
{
#ifdef _WIN32
    std::FILE* file = ::_wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (!file) {
        reason = ErrnoText(errno);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error, and ferror tells them apart.
    // errno is saved next because fclose may overwrite it.
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        reason = ErrnoText(error);
    return !failed;
}

bool ReadAndCheck(const InputFile& file, std::string& bytes, results::CheckedFile& checked)
{
    std::string reason;
    if (ReadResultFile(file.Path(), bytes, reason)) {
        checked = results::CheckResultFile(std::string_view(bytes));
        return true;
    }
    // Clears whatever the caller's object held from an earlier file. The failure becomes an
    // ordinary problem entry, so it can be listed like the errors found by the checker.
    checked = {};
    checked.problems.push_back({0, results::Severity::Error, "Не удалось прочитать файл: " + reason + "."});
    return false;
}

} // namespace survey
