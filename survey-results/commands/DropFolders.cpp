// Folders dropped onto the program in Explorer: check them, then the workbook and the report in the first folder.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/CheckSummary.h"
#include "survey-results/commands/Console.h"
#include "survey-results/commands/ReadTables.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Report.h"
#include "survey-results/formats/Text.h"
#include "survey-results/formats/Xlsx.h"

namespace survey {

namespace fs = std::filesystem;

namespace {

// "results.xlsx", or the first of "results-2.xlsx", "results-3.xlsx" ... not yet there: without a command line
// there is no --force, and an earlier workbook is never replaced.
fs::path FreeName(const fs::path& folder, const std::string& stem, const std::string& extension)
{
    for (int n = 1;; ++n) {
        const fs::path candidate =
            folder / PathFromUtf8(stem + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}

} // namespace

int DropFolders(const std::vector<std::string>& folders)
{
    const FoundFiles found = FindResultFiles(folders);
    const std::vector<InputFile>& files = found.Files;
    if (files.empty())
        throw Failure("В папке " + folders.front() + " нет файлов результатов (*.dat)");
    CheckSummary summary;
    FileIdentities identities;
    Survey survey = ReadSurvey(
        files, "Проверка и выгрузка",
        [&summary](const InputFile& file, const results::CheckedFile& checked) { summary.Add(file, checked); },
        &identities);
    console::Out(summary.Finish(identities));
    if (survey.Tables.empty())
        throw Failure("Нет ни одного годного файла результатов: выгружать нечего");

    const fs::path folder = PathFromUtf8(folders.front());
    const fs::path workbook = FreeName(folder, "results", ".xlsx");
    for (const std::string& note : WriteXlsx(survey, workbook, false))
        console::Err(note + "\n");
    const fs::path report = FreeName(folder, "report", ".html");
    WriteReport(survey, report, false);
    console::Out("\nЗаписаны файлы:\n  " + PathText(workbook) + "\n  " + PathText(report) + "\n");
    if (!survey.Invalid.empty())
        console::Out("Файлы с ошибками (" + std::to_string(survey.Invalid.size()) + ") в таблицу и отчёт не вошли.\n");
    return survey.Invalid.empty() && !found.UnreadFolders ? Success : SomeInvalid;
}

} // namespace survey
