#include "start/FolderCheck.h"

#include "engine/AnswerForm.h"
#include "files/AtomicFile.h"
#include "files/Text.h"
#include "platform/Dialogs.h"
#include "results/ResultFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A result file is a few kilobytes; a temporary file far larger is none of this program's.
constexpr std::size_t LargestResult = 4 << 20;

// The result file's name of a temporary file the program's saving made ("14305512.dat.part123456"), or none.
std::u16string TargetOf(const std::u16string& name)
{
    const std::string utf8 = files::Utf8(name);
    const std::string_view target = files::PartTargetName(utf8);
    // The name rule of saving: eight digits and ".dat".
    if (target.size() != 12 || target.substr(8) != ".dat" ||
        !std::all_of(target.begin(), target.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return name.substr(0, 12);
}

// The file's bytes, or none when it cannot be read or is larger than a result file.
std::optional<std::string> ReadSmallFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > LargestResult)
            return std::nullopt;
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Whole, as the program writes it: its last line ends with CR LF, and the result-file check finds no error.
bool Complete(const std::string& bytes)
{
    return bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0 &&
           !results::CheckResultFile(std::string_view(bytes)).HasErrors();
}

} // namespace

std::u16string FolderWarning(const ui::FolderCheck& check, const fs::path& folder)
{
    const std::u16string shown = u"\"" + PathText(folder) + u"\"";
    if (!check.TakesFiles)
        return u"В папку " + shown + u" нельзя записать файл: ответы респондентов сохранить не удастся." +
               (check.Reason.empty() ? u"" : u"\r" + check.Reason) +
               u"\rЗакройте программу, скопируйте её в папку, в которую можно записывать (например, в папку на "
               u"рабочем столе или на диске D:), и запустите её оттуда.";
    if (check.Temporary)
        return u"Программа запущена из временной папки " + shown +
               u". Так бывает, когда её открывают прямо из архива: файлы с ответами пропадут вместе с этой "
               u"папкой.\rЗакройте программу, распакуйте архив в обычную папку (например, на рабочий стол) и "
               u"запустите программу оттуда.";
    return {};
}

CutSaves FinishCutSaves(const fs::path& folder)
{
    CutSaves cut;
    std::vector<fs::path> parts;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::u16string name;
        try {
            name = it->path().filename().u16string();
        } catch (const std::exception&) {
            continue; // a name that is not text is none the program made
        }
        std::error_code typeError;
        if (!TargetOf(name).empty() && it->symlink_status(typeError).type() == fs::file_type::regular)
            parts.push_back(it->path());
    }
    std::sort(parts.begin(), parts.end());
    for (const fs::path& part : parts) {
        const std::u16string name = part.filename().u16string();
        const fs::path target = folder / fs::path(TargetOf(name));
        const std::optional<std::string> bytes = ReadSmallFile(part);
        if (!bytes || !Complete(*bytes)) {
            cut.Left.push_back(name);
            continue;
        }
        // Cut after the file took its name and before its temporary name went: the answers are saved already.
        std::error_code typeError;
        if (fs::symlink_status(target, typeError).type() == fs::file_type::regular && ReadSmallFile(target) == bytes) {
            std::error_code removeError;
            if (!fs::remove(part, removeError))
                cut.Left.push_back(name);
            continue;
        }
        fs::path saved = target;
        ui::WriteResult result = ui::WriteNewFile(target, *bytes);
        if (result.Status == ui::WriteStatus::NameTaken)
            result = WriteResultFile(folder, ResultClock(), *bytes, saved);
        if (result.Status != ui::WriteStatus::Written) {
            cut.Left.push_back(name);
            continue;
        }
        cut.Saved.push_back(saved);
        std::error_code removeError;
        fs::remove(part, removeError); // were it to stay, the next start finds it beside its result file
    }
    return cut;
}

std::u16string CutSavesNotice(const CutSaves& cut, const fs::path& folder)
{
    if (cut.Left.empty())
        return {};
    std::u16string names;
    for (const std::u16string& name : cut.Left)
        names += u"\r" + name;
    return u"В папке \"" + PathText(folder) + u"\" остались незавершённые сохранения ответов:" + names +
           u"\rПрограмма не смогла сделать из них файлы ответов (они записаны не полностью или не проходят проверку) "
           u"и оставила их как есть. Передайте их вместе с файлами ответов.";
}

void CheckWorkingFolder(ui::Form& owner, const fs::path& folder)
{
    const ui::FolderCheck check = ui::CheckFolder(folder);
    const std::u16string warning = FolderWarning(check, folder);
    if (!warning.empty())
        ui::MessageBox(owner, warning, ui::ApplicationTitle(), ui::Buttons::Ok);
    const std::u16string notice = CutSavesNotice(FinishCutSaves(folder), folder);
    if (!notice.empty())
        ui::MessageBox(owner, notice, ui::ApplicationTitle(), ui::Buttons::Ok);
}
