// survey-results compare: two collections of result files side by side, with the change in every share.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/Options.h"
#include "survey-results/commands/ReadTables.h"
#include "survey-results/formats/Comparison.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include <algorithm>
#include <filesystem>

namespace survey {

namespace {

constexpr char CompareHelp[] = R"(Использование: survey-results compare ПРЕЖНИЙ... -- НОВЫЙ... -o compare.html [--force]

Сравнивает два сбора одних и тех же анкет (например, прошлого и этого года):
одна HTML-страница без сценариев, пригодная для печати, где по каждой анкете,
которая есть в обоих сборах, для каждого вопроса рядом стоят число и доля
каждого ответа в прежнем и в новом сборе и изменение доли в процентных
пунктах. Пути до знака -- — прежний сбор, после него — новый; путь — папка
(файлы *.dat ищутся во всех вложенных папках) или файл. Файлы с ошибками
пропускаются.

  -o ФАЙЛ  куда записать страницу;
  --force  заменить существующую страницу.

Код завершения: 0 — в сравнении все файлы, 1 — страница записана, но файлы
с ошибками пропущены, 2 — сравнение не составлено.
)";

} // namespace

int Compare(const std::vector<std::string>& args)
{
    const auto split = std::find(args.begin(), args.end(), std::string("--"));
    const std::optional<Options> before =
        ParseOptions(std::vector<std::string>(args.begin(), split), true, CompareHelp);
    if (!before)
        return Success;
    if (split == args.end())
        throw Failure("Отделите прежний сбор от нового знаком --: survey-results compare ПРЕЖНИЙ... -- НОВЫЙ... -o "
                      "ФАЙЛ");
    const std::optional<Options> after =
        ParseOptions(std::vector<std::string>(split + 1, args.end()), true, CompareHelp);
    if (!after)
        return Success;
    Options was = *before, now = *after;
    const std::string output = now.Output.empty() ? was.Output : now.Output;
    was.Output = now.Output = output;
    const bool force = was.Force || now.Force;
    if (was.Paths.empty() || now.Paths.empty() || output.empty())
        throw Failure("Укажите оба сбора и выходной файл: survey-results compare ПРЕЖНИЙ... -- НОВЫЙ... -o ФАЙЛ");
    // A path that does not exist fails at once, before the other collection is read.
    for (const std::vector<std::string>* paths : {&was.Paths, &now.Paths})
        for (const std::string& path : *paths) {
            std::error_code ec;
            if (!std::filesystem::exists(PathFromUtf8(path), ec))
                throw Failure("Нет такого файла или папки: " + path);
        }
    RefuseExisting({output}, force);
    // One collection at a time, kept as its counts once it is read: the comparison needs no respondent, and two
    // large collections fit in the memory of one.
    std::size_t unreadFolders = 0;
    auto read = [&unreadFolders](const Options& options, const char* label) {
        const FoundFiles found = ResultFilesOf(options, "compare");
        unreadFolders += found.UnreadFolders;
        return Summarize(ReadTables(found.Files, label));
    };
    const Collection old = read(was, "Прежний сбор");
    const Collection current = read(now, "Новый сбор");
    WriteComparison(old, current, PathFromUtf8(output), force);
    ReportWritten({output});
    return old.Invalid == 0 && current.Invalid == 0 && unreadFolders == 0 ? Success : SomeInvalid;
}

} // namespace survey
