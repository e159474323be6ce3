// survey-results export and report: the tables of the valid files as a workbook, as CSV with SPSS syntax, or as
// an HTML report.
#include "Commands.h"

#include "Console.h"
#include "Csv.h"
#include "Failure.h"
#include "Options.h"
#include "Report.h"
#include "Text.h"
#include "Xlsx.h"

namespace survey {

namespace fs = std::filesystem;

namespace {

constexpr char ExportHelp[] = R"(Использование: survey-results export ПУТЬ... -o ФАЙЛ [--force]

Выгружает ответы из годных файлов результатов (*.dat) в указанных папках
и файлах: по таблице на каждую анкету, по строке на респондента. Столбцы:
файл, дата, территория (номер и название), код возраста (и его смысл), затем
ответы в порядке вопросов:
  q12        одиночный выбор: номер выбранного варианта;
  q8_3       строка 3 вопроса 8: 0/1 для множественного выбора,
             номер выбранного пункта для шкалы оценок или ранжирования;
  q8_3_text  текст, введённый в строке 3 вопроса 8.
Файлы с ошибками пропускаются и перечисляются.

  -o results.xlsx  книга Excel: лист с ответами и лист с пояснением всех
                   переменных и значений для каждой анкеты;
  -o results.csv   для каждой анкеты results-КОД.csv (UTF-8, RFC 4180)
                   и results-КОД.sps — синтаксис SPSS/PSPP, который читает его
                   с метками переменных и значений и шкалами измерения;
  --force          заменить существующие файлы (без него они не заменяются).

Код завершения: 0 — выгружены все файлы, 1 — выгрузка записана, но файлы
с ошибками пропущены, 2 — выгрузка не выполнена.
)";

constexpr char ReportHelp[] = R"(Использование: survey-results report ПУТЬ... -o report.html [--force]

Составляет отчёт — одну HTML-страницу без сценариев и внешних ссылок,
пригодную для печати: по каждой анкете распределение респондентов по
территориям и возрасту и по каждому вопросу таблица частот с диаграммой;
шкалы оценок и ранжирования — по строкам (для ранжирования и среднее место);
ответы своими словами — списком под вопросом. Файлы с ошибками пропускаются.

  --force  заменить существующий отчёт.

Код завершения: 0 — в отчёте все файлы, 1 — отчёт записан, но файлы
с ошибками пропущены, 2 — отчёт не составлен.
)";

// Compares without regard to ASCII case; the suffix must be given in lower case. Setting bit 0x20
// turns 'X' (0x58) into 'x' (0x78) and leaves '.' (0x2E) as it is, since that bit is already set,
// so "RESULTS.XLSX" ends with ".xlsx".
bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string s = suffix;
    // Without this test the subtraction below would wrap around for a text shorter than the
    // suffix.
    if (text.size() < s.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((text[text.size() - s.size() + i] | 0x20) != s[i])
            return false;
    return true;
}

// The checks that export and report share: missing arguments and an empty search both end in a
// Failure, so callers get at least one file. The command name serves only the usage message.
std::vector<InputFile> Inputs(const Options& options, const char* command)
{
    if (options.Paths.empty() || options.Output.empty())
        throw Failure(std::string("Укажите папки или файлы и выходной файл: survey-results ") + command +
                      " ПУТЬ... -o ФАЙЛ");
    std::vector<InputFile> files = FindResultFiles(options.Paths);
    if (files.empty())
        throw Failure("Файлов результатов (*.dat) не найдено");
    return files;
}

// Reads the files and guarantees at least one table to the caller. ReportSkipped is called before
// the test, so it also runs when no valid file is left and the command fails.
Survey ReadTables(const std::vector<InputFile>& files, const char* what)
{
    Survey survey = ReadSurvey(files, what);
    ReportSkipped(survey);
    if (survey.Tables.empty())
        throw Failure("Нет ни одного годного файла результатов: записывать нечего");
    return survey;
}

std::vector<std::string> Shown(const std::vector<fs::path>& paths)
{
    std::vector<std::string> shown;
    for (const fs::path& p : paths)
        shown.push_back(PathText(p));
    return shown;
}

// Called after all outputs are written, so a failure halfway prints none of these lines.
void Written(const std::vector<std::string>& paths)
{
    std::string out;
    for (const std::string& p : paths)
        out += "Записан файл " + p + "\n";
    console::Out(out);
}

} // namespace

// The extension of the output chooses the format: one workbook for all questionnaires, or a pair
// of files for each. Both ways end with status 1 when invalid files were left out.
int Export(const std::vector<std::string>& args)
{
    const std::optional<Options> parsed = ParseOptions(args, true, ExportHelp);
    if (!parsed)
        return Success;
    const Options& options = *parsed;
    const bool xlsx = EndsWith(options.Output, ".xlsx");
    // An empty output name is let through here so that Inputs can answer with the usage message
    // instead of a complaint about the extension.
    if (!options.Output.empty() && !xlsx && !EndsWith(options.Output, ".csv"))
        throw Failure("Формат выгрузки задаётся расширением файла: .xlsx или .csv, а не " + options.Output);
    const std::vector<InputFile> files = Inputs(options, "export");
    const fs::path output = PathFromUtf8(options.Output);
    if (xlsx) {
        // The workbook's name is known in advance, so it is checked before the files are read and
        // a refusal costs no waiting.
        RefuseExisting({options.Output}, options.Force);
        const Survey survey = ReadTables(files, "Выгрузка");
        WriteXlsx(survey, output, options.Force);
        Written({options.Output});
        return survey.Invalid.empty() ? Success : SomeInvalid;
    }
    // For CSV the order is reversed: the output names contain the questionnaire codes, which are
    // known only after reading.
    const Survey survey = ReadTables(files, "Выгрузка");
    const std::vector<fs::path> outputs = CsvOutputs(output, survey);
    // The whole list is checked before the first file is written, so that a name already taken is
    // found before part of the set exists.
    RefuseExisting(Shown(outputs), options.Force);
    std::size_t i = 0;
    for (const auto& [code, table] : survey.Tables) {
        // Force is passed on again because the earlier check does not cover a file that appears in
        // the meantime; WriteCsv refuses it at commit.
        WriteCsv(table, outputs[i], options.Force);
        WriteSpssSyntax(table, outputs[i], outputs[i + 1], options.Force);
        // Each table uses two entries of outputs: the first takes 0 and 1, the second 2 and 3.
        // This holds because CsvOutputs walked the same unchanged survey.Tables.
        i += 2;
    }
    Written(Shown(outputs));
    return survey.Invalid.empty() ? Success : SomeInvalid;
}

// Follows the workbook branch of Export, but accepts an output name with any extension.
int Report(const std::vector<std::string>& args)
{
    const std::optional<Options> parsed = ParseOptions(args, true, ReportHelp);
    if (!parsed)
        return Success;
    const Options& options = *parsed;
    // Inputs comes first because it rejects an empty output name, which the next call would
    // otherwise receive.
    const std::vector<InputFile> files = Inputs(options, "report");
    RefuseExisting({options.Output}, options.Force);
    const Survey survey = ReadTables(files, "Отчёт");
    WriteReport(survey, PathFromUtf8(options.Output), options.Force);
    Written({options.Output});
    return survey.Invalid.empty() ? Success : SomeInvalid;
}

} // namespace survey
