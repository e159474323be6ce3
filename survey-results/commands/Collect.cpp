// survey-results collect: the result files of several survey computers in one archive folder, each distinct
// file once, none overwritten, with an index of where each came from.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/Console.h"
#include "survey-results/commands/Inputs.h"
#include "survey-results/commands/Options.h"
#include "survey-results/commands/Progress.h"
#include "survey-results/commands/Sha256.h"
#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Csv.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include <map>
#include <set>

namespace survey {

namespace fs = std::filesystem;

namespace {

constexpr char Help[] = R"(Использование: survey-results collect ИСТОЧНИК... -o АРХИВ

Копирует все файлы результатов (*.dat) из указанных папок (со всеми
вложенными) — например, с флешек нескольких компьютеров — в одну папку АРХИВ.
Ни один файл не перезаписывается и не изменяется:
  - файл, совпадающий байт в байт с файлом архива, берётся один раз
    (считается повтором);
  - другой файл с уже занятым именем получает свободное имя с номером:
    14305512.dat -> 14305512-2.dat;
  - в АРХИВ/index.csv для каждого файла записываются путь к исходному файлу,
    имя в архиве и SHA-256.
Повторный запуск с теми же источниками ничего не добавляет.

Код завершения: 0 — готово, 1 — некоторые файлы не удалось прочитать,
2 — сбор не выполнен.
)";

constexpr char IndexName[] = "index.csv";

struct IndexRow {
    std::string Source, Name, Sha;
};

std::vector<IndexRow> ReadIndex(const fs::path& path)
{
    std::vector<IndexRow> rows;
    std::error_code ec;
    if (!fs::exists(path, ec))
        return rows;
    std::string bytes, reason;
    if (!ReadWholeFile(path, bytes, reason))
        throw Failure("Не удалось прочитать " + PathText(path) + ": " + reason);
    const auto records = ParseCsv(bytes);
    for (std::size_t i = 1; i < records.size(); ++i)
        if (records[i].size() >= 3)
            rows.push_back({records[i][0], records[i][1], records[i][2]});
    return rows;
}

std::string IndexText(const std::vector<IndexRow>& rows)
{
    std::string text(Utf8Bom);
    text += CsvRecord({"Исходный файл", "Имя в архиве", "SHA-256"});
    for (const IndexRow& row : rows)
        text += CsvRecord({row.Source, row.Name, row.Sha});
    return text;
}

// "14305512.dat", then "14305512-2.dat", "14305512-3.dat" ...
fs::path Candidate(const fs::path& name, int n)
{
    if (n == 1)
        return name;
    return PathFromUtf8(PathText(name.stem()) + "-" + std::to_string(n) + PathText(name.extension()));
}

bool Taken(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

int Collect(const std::vector<std::string>& args)
{
    const std::optional<Options> parsed = ParseOptions(args, true, Help);
    if (!parsed)
        return Success;
    const Options& options = *parsed;
    if (options.Paths.empty() || options.Output.empty())
        throw Failure("Укажите папки-источники и папку архива: survey-results collect ИСТОЧНИК... -o АРХИВ");

    const fs::path archive = PathFromUtf8(options.Output);
    std::error_code ec;
    if (fs::exists(archive, ec) && !fs::is_directory(archive, ec))
        throw Failure(options.Output + " — это файл, а не папка архива");
    // The sources are looked at before anything is created, so that a mistyped source changes nothing.
    const std::vector<InputFile> files = FindResultFiles(options.Paths, archive);
    fs::create_directories(archive, ec);
    if (ec)
        throw Failure("Не удалось создать папку " + options.Output + ": " + ErrnoText(ec.value()));

    const fs::path indexPath = archive / IndexName;
    std::vector<IndexRow> index = ReadIndex(indexPath);
    std::set<std::pair<std::string, std::string>> recorded;
    for (const IndexRow& row : index)
        recorded.insert({row.Source, row.Sha});

    // What the archive holds is what its files hold, whatever the index says.
    std::map<std::string, std::string> byHash;
    for (const fs::directory_entry& entry : fs::directory_iterator(archive, ec)) {
        if (!IsResultFileName(entry.path()) || !entry.is_regular_file(ec))
            continue;
        std::string bytes, reason;
        if (!ReadWholeFile(entry.path(), bytes, reason))
            throw Failure("Не удалось прочитать файл архива " + PathText(entry.path()) + ": " + reason);
        byHash.emplace(Sha256Hex(bytes), PathText(entry.path().filename()));
    }
    if (ec)
        throw Failure("Не удалось прочитать папку " + options.Output + ": " + ErrnoText(ec.value()));

    std::size_t copied = 0, renamed = 0, duplicates = 0, known = 0, unreadable = 0;
    std::string problems;
    {
        Progress progress("Сбор", files.size());
        for (const InputFile& file : files) {
            progress.Advance();
            std::string bytes, reason;
            if (!ReadWholeFile(file.Path, bytes, reason)) {
                problems += "Не удалось прочитать файл " + file.Shown + ": " + reason + "\n";
                ++unreadable;
                continue;
            }
            const std::string sha = Sha256Hex(bytes);
            const std::string source = PathText(fs::absolute(file.Path).lexically_normal());
            if (recorded.count({source, sha})) {
                ++known;
                continue;
            }
            auto same = byHash.find(sha);
            if (same != byHash.end()) {
                ++duplicates;
            } else {
                AtomicFile copy(archive / file.Path.filename());
                copy.Write(bytes);
                int n = 1;
                while (Taken(archive / Candidate(file.Path.filename(), n)) ||
                       !copy.CommitAs(archive / Candidate(file.Path.filename(), n), false))
                    ++n;
                same = byHash.emplace(sha, PathText(Candidate(file.Path.filename(), n))).first;
                ++copied;
                renamed += n > 1;
            }
            index.push_back({source, same->second, sha});
            recorded.insert({source, sha});
        }
    }
    WriteFileReplacing(indexPath, IndexText(index));

    if (!problems.empty())
        console::Err(problems);
    std::string out = "Найдено файлов: " + std::to_string(files.size()) + "\n";
    out += "  скопировано в архив: " + std::to_string(copied);
    if (renamed)
        out += " (под новым именем из-за совпадения имён: " + std::to_string(renamed) + ")";
    out += "\n  повторы (такой же файл уже есть в архиве): " + std::to_string(duplicates) + "\n";
    out += "  собраны раньше: " + std::to_string(known) + "\n";
    if (unreadable)
        out += "  не удалось прочитать: " + std::to_string(unreadable) + "\n";
    out += "Архив: " + options.Output + " (список файлов: " + PathText(indexPath) + ")\n";
    console::Out(out);
    return unreadable ? SomeInvalid : Success;
}

} // namespace survey
