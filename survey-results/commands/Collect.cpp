// survey-results collect: the result files of several survey computers in one archive folder, each file once,
// none overwritten, with an index of where each came from that grows with the archive.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/Console.h"
#include "survey-results/commands/Identity.h"
#include "survey-results/commands/Inputs.h"
#include "survey-results/commands/Options.h"
#include "survey-results/commands/Progress.h"
#include "survey-results/commands/Sha256.h"
#include "survey-results/formats/Csv.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include "files/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace survey {

namespace fs = std::filesystem;

namespace {

constexpr char Help[] = R"(Использование: survey-results collect ИСТОЧНИК... -o АРХИВ

Копирует все файлы результатов (*.dat) из указанных папок (со всеми
вложенными) — например, с флешек нескольких компьютеров — в одну папку АРХИВ.
Ни один файл не перезаписывается и не изменяется:
  - файл с тем же именем и тем же содержимым, что и файл архива, — это тот же
    файл, принесённый ещё раз: он берётся один раз (считается повтором);
  - файл с тем же содержимым под другим именем — другой респондент
    с такими же ответами: он копируется;
  - другой файл с уже занятым именем получает свободное имя с номером:
    14305512.dat -> 14305512-2.dat;
  - незавершённые сохранения (*.dat.partNNNNNN, программа была прервана при
    записи) копируются под своими именами и перечисляются;
  - в АРХИВ/index.csv для каждого файла записываются путь к исходному файлу,
    имя в архиве и SHA-256; файл попадает в список, как только он записан на
    диск, так что прерванный сбор оставляет архив и список в согласии.
Повторный запуск с теми же источниками ничего не добавляет.

Код завершения: 0 — готово, 1 — некоторые файлы или папки не удалось
прочитать, 2 — сбор не выполнен или прерван.
)";

constexpr char IndexName[] = "index.csv";
// The first three columns are those of every earlier index; the other two hold a name that is not plain text
// byte for byte, percent-encoded.
const std::vector<std::string> IndexHeader{"Исходный файл", "Имя в архиве", "SHA-256", "Исходный файл (байты имени)",
                                           "Имя в архиве (байты имени)"};

// Files written before their batch is synced and named: few enough syncs for the speed of a plain copy. Each copy
// stays open until it is named, and two batches are under way at once: well below the 1024 open files that many
// systems allow a program.
constexpr std::size_t BatchFiles = 400;
constexpr std::size_t BatchBytes = 32u << 20;

// "" for a name that is plain text; otherwise its bytes with every one outside printable ASCII, and the percent sign,
// as %XX, which any tool turns back into the bytes.
std::string PercentBytes(const std::string& bytes)
{
    if (ShownText(bytes) == bytes)
        return {};
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7F && c != '%') {
            out += c;
        } else {
            out += '%';
            out += Hex[u >> 4];
            out += Hex[u & 0xF];
        }
    }
    return out;
}

std::string FromPercent(const std::string& text)
{
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsSha(const std::string& text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// One row of the index, the names as their bytes.
struct IndexRow {
    std::string Source, Name, Sha;
};

std::string IndexRecord(const IndexRow& row)
{
    return CsvRecord(
        {ShownText(row.Source), ShownText(row.Name), row.Sha, PercentBytes(row.Source), PercentBytes(row.Name)});
}

// "14305512.dat", then "14305512-2.dat", "14305512-3.dat" ...
std::string Candidate(const std::string& name, int n)
{
    if (n == 1)
        return name;
    const fs::path path = PathFromUtf8(name);
    return PathText(path.stem()) + "-" + std::to_string(n) + PathText(path.extension());
}

// The name a numbered name was made from: "14305512-2.dat" gives "14305512.dat"; "" for any other name.
std::string Unnumbered(const std::string& name)
{
    const fs::path path = PathFromUtf8(name);
    const std::string stem = PathText(path.stem());
    const std::size_t dash = stem.rfind('-');
    if (dash == std::string::npos || dash + 1 >= stem.size() ||
        !std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dash) + 1, stem.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return stem.substr(0, dash) + PathText(path.extension());
}

bool Taken(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A SHA-256 as its 32 bytes.
using Digest = std::array<unsigned char, 32>;

Digest DigestOf(std::string_view hex)
{
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    Digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<unsigned char>(value(hex[2 * i]) * 16 + value(hex[2 * i + 1]));
    return digest;
}

// A text and a file's SHA-256 as one key of 32 bytes, however long the text (a source's whole path): the archive
// keeps one or two for each of its files.
Digest Fingerprint(std::string_view text, const Digest& sha)
{
    Sha256 hash;
    hash.Add(text);
    hash.Add(std::string_view("\0", 1));
    hash.Add(std::string_view(reinterpret_cast<const char*>(sha.data()), sha.size()));
    return hash.Digest();
}

struct DigestHash {
    std::size_t operator()(const Digest& digest) const noexcept
    {
        std::size_t hash;
        std::memcpy(&hash, digest.data(), sizeof hash);
        return hash;
    }
};

// A copy of an earlier run that a kill stopped before it got its name: ".14305512.dat.tmp123456".
bool IsLeftCopy(const std::string& name)
{
    const std::size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp + 4 >= name.size())
        return false;
    const fs::path copied = PathFromUtf8(name.substr(1, tmp - 1));
    return (IsResultFileName(copied) || IsPartialSaveName(copied)) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(tmp) + 4, name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The archive as its files and its index hold it, and the copying into it in batches: each batch is written,
// put on the disk, named, and only then appended to the index, so that the index never lists a file the archive
// could lose and a run stopped anywhere leaves both in agreement. While one batch is put on the disk the next is
// written under temporary names; it is named only after the first is named and listed.
class Archive {
public:
    Archive(fs::path folder, std::string shown) : folder_(std::move(folder)), shown_(std::move(shown))
    {
        std::error_code ec;
        workingFolder_ = fs::current_path(ec);
    }

    void Open();

    // Takes one source file: copied (true), or a repeat or a file collected earlier, which the index records.
    void Take(const InputFile& file, const std::string& bytes);
    // Copies and lists everything taken; throws the failure that stopped it, with how far the collecting went.
    void Flush();

    std::size_t Copied = 0, Renamed = 0, Repeats = 0, Known = 0, Partial = 0;
    fs::path IndexPath() const { return folder_ / IndexName; }

private:
    struct Copy {
        std::string Name, Sha;
        std::string Original; // the source's name, which a number is added to when it is taken
        Digest Identity{};    // of the source's name and bytes
        int Number = 1;
        files::AtomicFile Temp;
        bool Named = false;
    };
    struct Pending {
        IndexRow Row;
        Copy* Of = nullptr; // the row names this copy, of its batch or of the one before
    };
    struct Batch {
        std::vector<std::unique_ptr<Copy>> Copies;
        std::vector<Pending> Rows;
        std::size_t Bytes = 0;
        std::future<bool> Synced; // the sync that puts the batch on the disk, under way
    };
    // A result file of the archive.
    struct Stored {
        std::string Name;
        Digest Sha{};
        bool Indexed = false; // the index lists it
    };

    [[noreturn]] void Stop(const std::string& what, files::Error error);
    void WriteIndex(const std::vector<IndexRow>& rows);
    fs::path Absolute(const fs::path& path) const;
    // Whether a name is taken in the archive, or by a copy not named yet.
    bool InUse(const std::string& name) const;
    void Add(std::string name, const Digest& sha, bool indexed);
    // Starts putting the full batch on the disk, once the one before is named and listed.
    void Rotate();
    // Waits for the batch to be on the disk, names its copies and lists its rows.
    void Finish(Batch& batch);

    fs::path folder_, workingFolder_;
    std::string shown_;
    std::deque<Stored> stored_;                                      // in the order of their names, then as copied
    std::unordered_map<std::string_view, std::size_t> byName_;       // name -> its place in stored_
    std::unordered_set<std::string> others_;                         // the names of the archive's other entries
    std::unordered_map<Digest, std::size_t, DigestHash> identities_; // Fingerprint(name, SHA-256) -> place in stored_
    std::unordered_set<Digest, DigestHash> recorded_;                // Fingerprint(source, SHA-256) in the index
    std::unordered_map<Digest, Copy*, DigestHash> pendingIdentities_;
    std::unordered_set<std::string> reserved_; // names of the copies not named yet
    Batch filling_, syncing_;
    std::vector<std::unique_ptr<Copy>> previous_; // the copies of the batch listed last, which rows may still name
};

fs::path Archive::Absolute(const fs::path& path) const
{
#ifdef _WIN32
    return fs::absolute(path);
#else
    // As fs::absolute, without asking the system for the working folder for every file.
    return path.is_absolute() ? path : workingFolder_ / path;
#endif
}

bool Archive::InUse(const std::string& name) const
{
    if (byName_.count(name) || others_.count(name) || reserved_.count(name))
        return true;
#ifdef _WIN32
    // Names that differ only in letter case are one name there.
    return Taken(folder_ / PathFromUtf8(name));
#else
    return false; // a name taken since the archive was read is refused when the copy is named
#endif
}

void Archive::Add(std::string name, const Digest& sha, bool indexed)
{
    stored_.push_back({std::move(name), sha, indexed});
    byName_.emplace(stored_.back().Name, stored_.size() - 1);
}

void Archive::WriteIndex(const std::vector<IndexRow>& rows)
{
    std::string text(Utf8Bom);
    text += CsvRecord(IndexHeader);
    for (const IndexRow& row : rows)
        text += IndexRecord(row);
    files::AtomicFile file;
    files::Error error = file.Create(IndexPath(), files::AtomicFile::Temporary::Hidden);
    if (!error)
        error = file.Write(text);
    if (!error)
        error = file.Commit(IndexPath(), true);
    if (error)
        throw Failure("Не удалось записать файл " + PathText(IndexPath()) + ": " + ErrorText(error));
}

void Archive::Open()
{
    std::vector<std::pair<std::string, Digest>> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
        std::string name = IdentityName(entry.path());
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) {
            others_.insert(std::move(name));
            continue;
        }
        if (IsLeftCopy(name)) {
            fs::remove(entry.path(), typeError);
            continue;
        }
        if (!IsResultFileName(entry.path()) && !IsPartialSaveName(entry.path())) {
            others_.insert(std::move(name));
            continue;
        }
        std::string bytes, reason;
        if (!ReadResultFile(entry.path(), bytes, reason))
            throw Failure("Не удалось прочитать файл архива " + ShownText(PathText(entry.path())) + ": " + reason);
        found.emplace_back(std::move(name), Sha256Of(bytes));
    }
    if (ec)
        throw Failure("Не удалось прочитать папку " + shown_ + ": " + ErrnoText(ec.value()));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [name, sha] : found)
        Add(std::move(name), sha, false);
    found = {};

    std::vector<IndexRow> rows;
    bool clean = false;
    if (Taken(IndexPath())) {
        std::string text, reason;
        if (!ReadWholeFile(IndexPath(), text, reason))
            throw Failure("Не удалось прочитать " + PathText(IndexPath()) + ": " + reason);
        const auto records = ParseCsv(text);
        clean = !records.empty() && records[0] == IndexHeader && !text.empty() && text.back() == '\n';
        for (std::size_t i = 1; i < records.size(); ++i) {
            const auto& r = records[i];
            if (r.size() < 3 || !IsSha(r[2])) {
                clean = false; // a row cut short by a stop while it was written
                continue;
            }
            rows.push_back({r.size() > 3 && !r[3].empty() ? FromPercent(r[3]) : r[0],
                            r.size() > 4 && !r[4].empty() ? FromPercent(r[4]) : r[1], r[2]});
        }
    }
    // What the archive holds is what its files hold, whatever the index says.
    for (const IndexRow& row : rows) {
        const auto file = byName_.find(row.Name);
        const Digest sha = DigestOf(row.Sha);
        if (file == byName_.end() || stored_[file->second].Sha != sha)
            continue;
        stored_[file->second].Indexed = true;
        identities_.emplace(Fingerprint(IdentityName(PathFromUtf8(row.Source)), sha), file->second);
        recorded_.insert(Fingerprint(row.Source, sha));
    }
    for (std::size_t i = 0; i < stored_.size(); ++i) {
        const Stored& file = stored_[i];
        identities_.emplace(Fingerprint(file.Name, file.Sha), i);
        // A copy that a stop left without its row may have been numbered for its name.
        if (!file.Indexed)
            if (const std::string original = Unnumbered(file.Name); !original.empty())
                identities_.emplace(Fingerprint(original, file.Sha), i);
    }
    if (!clean)
        WriteIndex(rows);
}

void Archive::Take(const InputFile& file, const std::string& bytes)
{
    const Digest digest = Sha256Of(bytes);
    const std::string sha = Sha256::Hex(digest);
    std::string source = PathText(Absolute(file.Path()).lexically_normal());
    if (!recorded_.insert(Fingerprint(source, digest)).second) {
        ++Known;
        return;
    }
    std::string name = file.Name();
    const Digest identity = Fingerprint(name, digest);
    if (const auto same = identities_.find(identity); same != identities_.end()) {
        // The same file again; or one an earlier run copied and was stopped before it listed it.
        Stored& stored = stored_[same->second];
        if (!stored.Indexed)
            ++Known;
        else
            ++Repeats;
        stored.Indexed = true;
        filling_.Rows.push_back({{std::move(source), stored.Name, sha}, nullptr});
        return;
    }
    if (const auto same = pendingIdentities_.find(identity); same != pendingIdentities_.end()) {
        ++Repeats;
        filling_.Rows.push_back({{std::move(source), {}, sha}, same->second});
        return;
    }
    auto copy = std::make_unique<Copy>();
    copy->Sha = sha;
    copy->Identity = identity;
    while (InUse(Candidate(name, copy->Number)))
        ++copy->Number;
    copy->Name = Candidate(name, copy->Number);
    copy->Original = std::move(name);
    const fs::path target = folder_ / PathFromUtf8(copy->Name);
    files::Error error = copy->Temp.Create(target, files::AtomicFile::Temporary::Hidden);
    if (!error)
        error = copy->Temp.Write(bytes);
    if (!error)
        error = copy->Temp.Push();
    if (error) {
        copy.reset();
        Flush();
        Stop(PathText(target), error);
    }
    reserved_.insert(copy->Name);
    pendingIdentities_.emplace(identity, copy.get());
    filling_.Rows.push_back({{std::move(source), {}, sha}, copy.get()});
    Partial += file.Partial;
    filling_.Bytes += bytes.size();
    filling_.Copies.push_back(std::move(copy));
    if (filling_.Copies.size() >= BatchFiles || filling_.Bytes >= BatchBytes)
        Rotate();
}

void Archive::Rotate()
{
    Finish(syncing_);
    previous_ = std::move(syncing_.Copies);
    syncing_ = std::move(filling_);
    filling_ = Batch{};
    // One sync of the whole file system writes the batch together; where the system has none, each file is
    // synced on its own as it is named.
    if (!syncing_.Rows.empty())
        syncing_.Synced = std::async(std::launch::async, [folder = folder_] { return files::SyncFileSystem(folder); });
}

void Archive::Flush()
{
    Rotate();
    Finish(syncing_);
}

void Archive::Finish(Batch& batch)
{
    if (batch.Rows.empty())
        return;
    const bool synced = batch.Synced.get();
    std::string rows, failedName;
    files::Error failed = 0;
    for (Pending& p : batch.Rows) {
        Copy* copy = p.Of;
        if (copy && !copy->Named && !failed) {
            for (;;) {
                const fs::path target = folder_ / PathFromUtf8(copy->Name);
                const files::Error error =
                    synced ? copy->Temp.CommitSynced(target, false) : copy->Temp.Commit(target, false);
                if (!error)
                    break;
                if (error != files::NameTaken) {
                    failed = error;
                    failedName = PathText(target);
                    break;
                }
                // Taken since the name was chosen.
                reserved_.erase(copy->Name);
                do
                    ++copy->Number;
                while (Taken(folder_ / PathFromUtf8(Candidate(copy->Original, copy->Number))) ||
                       InUse(Candidate(copy->Original, copy->Number)));
                copy->Name = Candidate(copy->Original, copy->Number);
            }
            if (failed)
                continue;
            copy->Named = true;
            ++Copied;
            Renamed += copy->Number > 1;
            reserved_.erase(copy->Name);
            Add(copy->Name, DigestOf(copy->Sha), true);
            identities_.emplace(copy->Identity, stored_.size() - 1);
        }
        if (copy && !copy->Named)
            continue; // never named: nothing to list
        if (copy)
            p.Row.Name = copy->Name;
        rows += IndexRecord(p.Row);
    }
    if (synced)
        files::SyncFolder(folder_);
    const files::Error listed = rows.empty() ? 0 : files::AppendSynced(IndexPath(), rows);
    for (const std::unique_ptr<Copy>& copy : batch.Copies)
        if (const auto pending = pendingIdentities_.find(copy->Identity);
            pending != pendingIdentities_.end() && pending->second == copy.get())
            pendingIdentities_.erase(pending);
    batch.Rows.clear();
    batch.Bytes = 0;
    if (failed)
        Stop(failedName, failed);
    if (listed)
        Stop(PathText(IndexPath()), listed);
}

void Archive::Stop(const std::string& what, files::Error error)
{
    throw Failure("Не удалось записать файл " + ShownText(what) + ": " + ErrorText(error) +
                  "\nСбор прерван. До остановки скопировано в архив файлов: " + std::to_string(Copied) +
                  "; все они есть в списке " + PathText(IndexPath()) +
                  ". Повторный запуск с теми же источниками продолжит сбор.");
}

// A source in the archive would be copied into the archive once more.
void RefuseSourcesInArchive(const std::vector<std::string>& sources, const fs::path& archive, const std::string& shown)
{
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(archive, ec);
    for (const std::string& source : sources) {
        const fs::path relative = fs::weakly_canonical(PathFromUtf8(source), ec).lexically_relative(real);
        if (!relative.empty() && *relative.begin() != "..")
            throw Failure("Источник " + source + " находится в папке архива " + shown +
                          ": файлы архива не собираются в него ещё раз");
    }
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
    RefuseSourcesInArchive(options.Paths, archive, options.Output);
    // The sources are looked at before anything is created, so that a mistyped source changes nothing.
    FindOptions find;
    find.Skip = archive;
    find.Partial = true;
    const FoundFiles found = FindResultFiles(options.Paths, find);
    const std::vector<InputFile>& files = found.Files;
    fs::create_directories(archive, ec);
    if (ec)
        throw Failure("Не удалось создать папку " + options.Output + ": " + ErrnoText(ec.value()));

    Archive into(archive, options.Output);
    into.Open();
    std::size_t unreadable = 0;
    std::string problems, partial;
    {
        Progress progress("Сбор", files.size());
        std::string bytes, reason;
        for (const InputFile& file : files) {
            progress.Advance();
            if (!ReadResultFile(file.Path(), bytes, reason)) {
                problems += "Не удалось прочитать файл " + file.Shown() + ": " + reason + "\n";
                ++unreadable;
                continue;
            }
            if (file.Partial)
                partial += "Незавершённое сохранение: " + file.Shown() + "\n";
            into.Take(file, bytes);
        }
        into.Flush();
    }

    if (!problems.empty() || !partial.empty())
        console::Err(problems + partial);
    std::string out = "Найдено файлов: " + std::to_string(files.size()) + "\n";
    out += "  скопировано в архив: " + std::to_string(into.Copied);
    if (into.Renamed)
        out += " (под новым именем из-за совпадения имён: " + std::to_string(into.Renamed) + ")";
    out += "\n  повторы (такой же файл уже есть в архиве): " + std::to_string(into.Repeats) + "\n";
    out += "  собраны раньше: " + std::to_string(into.Known) + "\n";
    if (into.Partial)
        out += "  незавершённые сохранения (скопированы, в таблицы не входят): " + std::to_string(into.Partial) + "\n";
    if (unreadable)
        out += "  не удалось прочитать: " + std::to_string(unreadable) + "\n";
    if (found.UnreadFolders)
        out += "  не удалось прочитать папок: " + std::to_string(found.UnreadFolders) + "\n";
    out += "Архив: " + options.Output + " (список файлов: " + PathText(into.IndexPath()) + ")\n";
    console::Out(out);
    return unreadable || found.UnreadFolders ? SomeInvalid : Success;
}

} // namespace survey
