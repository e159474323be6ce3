/*
 * Takes a command from its parsed options to filled tables and tells the user what happened on the
 * way. ResultFilesOf finds the input, ReadSurvey checks each file and feeds it to a Survey, and
 * ReportSkipped sums that Survey up. ReadTables joins the last two for commands that need at least
 * one table. Notes about the input go to standard error, while ReportWritten uses standard output.
 */
#include "survey-results/commands/ReadTables.h"

#include "survey-results/commands/Console.h"
#include "survey-results/commands/Progress.h"
#include "survey-results/formats/Failure.h"

namespace survey {

FoundFiles ResultFilesOf(const Options& options, const char* command)
{
    if (options.Paths.empty() || options.Output.empty())
        throw Failure(std::string("Укажите папки или файлы и выходной файл: survey-results ") + command +
                      " ПУТЬ... -o ФАЙЛ");
    FoundFiles found = FindResultFiles(options.Paths);
    if (found.Files.empty())
        throw Failure("Файлов результатов (*.dat) не найдено");
    return found;
}

Survey ReadSurvey(const std::vector<InputFile>& files, const std::string& progressLabel, const CheckedEach& each,
                  FileIdentities* identities)
{
    Survey survey;
    FileIdentities own;
    // Without the caller's set a local one serves, so repeats are found either way.
    FileIdentities& known = identities ? *identities : own;
    known.Reserve(files.size());
    std::string repeats, bytes;
    {
        // The inner block ends the progress bar's life before the repeats are printed: its
        // destructor clears the status line, which would otherwise still be on the terminal.
        Progress progress(progressLabel, files.size());
        for (const InputFile& file : files) {
            results::CheckedFile checked;
            const bool read = ReadAndCheck(file, bytes, checked);
            progress.Advance();
            // A file that could not be read skips the comparison and goes on to AddFile with its
            // problems. A repeat reaches neither `each` nor the tables.
            if (const InputFile* earlier = read ? known.Add(file, bytes) : nullptr) {
                repeats += "Повтор: " + file.Shown() + " — тот же файл, что " + earlier->Shown() +
                           " (то же имя и то же содержимое): учтён один раз\n";
                continue;
            }
            if (each)
                each(file, checked);
            AddFile(survey, file.Shown(), checked);
        }
    }
    if (!repeats.empty())
        console::Err(repeats);
    return survey;
}

void ReportSkipped(const Survey& survey)
{
    std::string out;
    if (!survey.Invalid.empty()) {
        out += "Пропущены файлы с ошибками (" + std::to_string(survey.Invalid.size()) + "):\n";
        for (const Skipped& s : survey.Invalid) {
            out += "  " + s.File + (s.Line > 0 ? ":" + std::to_string(s.Line) : std::string()) + ": " + s.Message;
            // One error is already shown in the message, so a file with 3 errors adds a note of 2
            // more.
            if (s.Errors > 1)
                out += " (и ещё ошибок: " + std::to_string(s.Errors - 1) + ")";
            out += "\n";
        }
        out += "Подробности: survey-results check\n";
    }
    std::size_t respondents = 0;
    for (const auto& [code, table] : survey.Tables)
        respondents += table.Rows.size();
    out += "Прочитано файлов: " + std::to_string(survey.Files) + ", в таблицах: " + std::to_string(respondents) +
           ", пропущено: " + std::to_string(survey.Invalid.size());
    if (survey.WithWarnings)
        out += ", с предупреждениями: " + std::to_string(survey.WithWarnings);
    out += "\n";
    console::Err(out);
}

Survey ReadTables(const std::vector<InputFile>& files, const char* progressLabel)
{
    Survey survey = ReadSurvey(files, progressLabel);
    ReportSkipped(survey);
    // Tested after ReportSkipped, so the user sees why each file was left out before the command
    // fails.
    if (survey.Tables.empty())
        throw Failure("Нет ни одного годного файла результатов: записывать нечего");
    return survey;
}

void ReportWritten(const std::vector<std::string>& shownPaths)
{
    std::string out;
    for (const std::string& p : shownPaths)
        out += "Записан файл " + p + "\n";
    console::Out(out);
}

} // namespace survey
