#include "survey-results/commands/Inputs.h"

#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

namespace survey {

namespace fs = std::filesystem;

bool IsResultFileName(const fs::path& path)
{
    const std::string ext = PathText(path.extension());
    return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'd' && (ext[2] | 0x20) == 'a' &&
           (ext[3] | 0x20) == 't';
}

namespace {

std::string FolderError(const std::string& shown, const std::error_code& ec)
{
    return "Не удалось прочитать папку " + shown + ": " + ErrnoText(ec.value());
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return !b.empty() && fs::equivalent(a, b, ec);
}

} // namespace

std::vector<InputFile> FindResultFiles(const std::vector<std::string>& paths, const fs::path& skip)
{
    std::vector<InputFile> found;
    for (const std::string& given : paths) {
        const fs::path root = PathFromUtf8(given);
        std::error_code ec;
        const fs::file_status status = fs::status(root, ec);
        if (!fs::exists(status))
            throw Failure("Нет такого файла или папки: " + ShownText(given));
        if (!fs::is_directory(status)) {
            found.push_back({root, ShownText(given)}); // a file named by the user is read whatever its name
            continue;
        }
        if (SameFolder(root, skip))
            continue;
        fs::recursive_directory_iterator it(root, ec);
        if (ec)
            throw Failure(FolderError(given, ec));
        for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec)
                throw Failure(FolderError(given, ec));
            const fs::directory_entry& entry = *it;
            std::error_code typeError;
            if (entry.is_directory(typeError)) {
                if (SameFolder(entry.path(), skip))
                    it.disable_recursion_pending();
                continue;
            }
            if (!IsResultFileName(entry.path()) || !entry.is_regular_file(typeError))
                continue;
            fs::path relative = entry.path().lexically_relative(root);
            std::string shown = given;
            if (!shown.empty() && shown.back() != '/' &&
                shown.back() != static_cast<char>(fs::path::preferred_separator))
                shown += static_cast<char>(fs::path::preferred_separator);
            shown += PathText(relative.make_preferred());
            found.push_back({entry.path(), ShownText(shown)});
        }
        if (ec)
            throw Failure(FolderError(given, ec));
    }
    std::sort(found.begin(), found.end(), [](const InputFile& a, const InputFile& b) { return a.Shown < b.Shown; });
    if (paths.size() < 2)
        return found;
    // The same file reached through two arguments counts once.
    std::set<fs::path> seen;
    std::vector<InputFile> unique;
    unique.reserve(found.size());
    for (InputFile& file : found)
        if (seen.insert(fs::weakly_canonical(file.Path)).second)
            unique.push_back(std::move(file));
    return unique;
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
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        reason = ErrnoText(error);
        return false;
    }
    return true;
}

} // namespace survey
