// survey-results export: the tables of the valid files as a workbook, or as CSV with SPSS syntax.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/Console.h"
#include "survey-results/commands/Options.h"
#include "survey-results/commands/ReadTables.h"
#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Csv.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/RScript.h"
#include "survey-results/formats/Spss.h"
#include "survey-results/formats/Text.h"
#include "survey-results/formats/Xlsx.h"

namespace survey {

namespace fs = std::filesystem;

namespace {

// This is a raw string, so its spacing is kept as typed and a closing parenthesis followed by a
// double quote would end it. The file names in it follow CsvOutputs and the exit codes follow the
// returns of Export, so they change together.
constexpr char ExportHelp[] =
    R"(Использование: survey-results export ПУТЬ... -o ФАЙЛ [--labels] [--missing-codes] [--force]

Выгружает ответы из годных файлов результатов (*.dat) в указанных папках
и файлах: по таблице на каждую анкету, по строке на респондента. Столбцы:
файл, дата, территория (номер и название), код возраста (и его смысл), затем
ответы в порядке вопросов:
  q12        одиночный выбор: номер выбранного варианта;
  q8_3       строка 3 вопроса 8: 0/1 для множественного выбора,
             номер выбранного пункта для шкалы оценок или ранжирования;
  q8_3_text  текст, введённый в строке 3 вопроса 8.
Файлы с ошибками пропускаются и перечисляются.

  -o results.xlsx  книга Excel: лист с ответами (с фильтром в строке
                   заголовков) и лист с пояснением всех переменных
                   и значений для каждой анкеты;
  -o results.csv   для каждой анкеты results-КОД.csv (UTF-8, RFC 4180),
                   results-КОД.sps — синтаксис SPSS/PSPP, который читает его
                   с метками переменных и значений и шкалами измерения,
                   и results-КОД.R — сценарий R (без пакетов): факторы
                   с текстами вариантов и метки переменных;
  --labels         писать в ячейки тексты вариантов ответа вместо их кодов
                   («Скорее да, чем нет» вместо 2, «отмечено» вместо 1);
  --missing-codes  писать в ячейки без ответа код причины вместо пустоты:
                   -1 — ответа нет (вопрос не задан или пропущен),
                   -2 — отмечено несколько вариантов; синтаксис SPSS
                   объявляет их пропусками, R читает их как NA;
  --force          заменить существующие файлы (без него они не заменяются).

Без --labels и --missing-codes файлы те же, что и прежде: коды вариантов,
пустая ячейка — ответа нет или он неоднозначен.

Текст ответа или имя файла, которые начинаются с =, +, -, @, ', табуляции
или CR, записываются в CSV с апострофом (') впереди, чтобы электронная
таблица не приняла их за формулу; без первого апострофа это текст, как его
ввели. Электронная таблица показывает этот апостроф, а синтаксис SPSS и
сценарий R снимают его и читают тексты такими, как их ввели. В книге Excel
тексты записаны как введены: там текст не бывает формулой.

Респонденты анкеты, которые не помещаются на листе Excel (1048575 строк под
заголовком), продолжаются на листах «Анкета КОД (2)» и далее; текст длиннее
32767 знаков в книге обрезан с пометкой, целиком он в CSV.

Код завершения: 0 — выгружены все файлы, 1 — выгрузка записана, но файлы
с ошибками пропущены, 2 — выгрузка не выполнена.
)";

// Compares from the end without regard to ASCII case: setting bit 0x20 turns 'X' into 'x' and
// leaves '.' as it is. For "Results.XLSX" and ".xlsx" the comparison starts at index 12 - 5 = 7.
// Only the text is folded, so the suffix has to be given in lower case.
bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string s = suffix;
    // Without this the unsigned subtraction below would wrap around for a text shorter than the
    // suffix, such as an empty output name.
    if (text.size() < s.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((text[text.size() - s.size() + i] | 0x20) != s[i])
            return false;
    return true;
}

std::vector<std::string> Shown(const std::vector<fs::path>& paths)
{
    std::vector<std::string> shown;
    for (const fs::path& p : paths)
        shown.push_back(PathText(p));
    return shown;
}

// One CSV per questionnaire beside `output` ("results.csv" gives "results-30.csv"), each followed by the SPSS
// syntax and the R script that read it ("results-30.sps", "results-30.R").
std::vector<fs::path> CsvOutputs(const fs::path& output, const Survey& survey)
{
    std::vector<fs::path> paths;
    // Three paths per table, in the order .csv, .sps, .R and in the order of survey.Tables. Export
    // steps through the list by three and depends on both orders, so a new kind of file has to be
    // added in both places.
    for (const auto& [code, table] : survey.Tables) {
        // Only the last extension is cut off: "out/may.2.csv" with code 30 gives the stem
        // "may.2-30", and parent_path puts the files back into "out".
        const std::string stem = PathText(output.stem()) + "-" + std::to_string(code);
        paths.push_back(output.parent_path() / PathFromUtf8(stem + ".csv"));
        paths.push_back(output.parent_path() / PathFromUtf8(stem + ".sps"));
        paths.push_back(output.parent_path() / PathFromUtf8(stem + ".R"));
    }
    return paths;
}

} // namespace

int Export(const std::vector<std::string>& args)
{
    const std::optional<Options> parsed = ParseOptions(args, true, ExportHelp, true);
    if (!parsed)
        return Success;
    const Options& options = *parsed;
    const Coding coding{options.Labels, options.MissingCodes};
    const bool xlsx = EndsWith(options.Output, ".xlsx");
    // An empty name is let through, so this message is only for a name with some other extension.
    // It comes before the search for files, so a wrong extension costs no reading.
    if (!options.Output.empty() && !xlsx && !EndsWith(options.Output, ".csv"))
        throw Failure("Формат выгрузки задаётся расширением файла: .xlsx или .csv, а не " + options.Output);
    const FoundFiles found = ResultFilesOf(options, "export");
    const std::vector<InputFile>& files = found.Files;
    const fs::path output = PathFromUtf8(options.Output);
    if (xlsx) {
        // The workbook's name is known in advance, so an existing file is refused before the
        // inputs are read. The CSV branch can't do this: its names hold the codes of the
        // questionnaires found.
        RefuseExisting({options.Output}, options.Force);
        const Survey survey = ReadTables(files, "Выгрузка");
        for (const std::string& note : WriteXlsx(survey, output, options.Force, coding))
            console::Err(note + "\n");
        ReportWritten({options.Output});
        // A folder that could not be read counts like a file with errors: the output is written,
        // but the exit code tells that data may be lacking.
        return survey.Invalid.empty() && !found.UnreadFolders ? Success : SomeInvalid;
    }
    const Survey survey = ReadTables(files, "Выгрузка");
    const std::vector<fs::path> outputs = CsvOutputs(output, survey);
    // All the names are checked before the first write, so without Force one existing file among
    // them stops the export as a whole.
    RefuseExisting(Shown(outputs), options.Force);
    // All the files of the export or none: a full disk leaves no part of them to refuse the next run.
    OutputSet set;
    std::size_t i = 0;
    // The tables come in the same order as in CsvOutputs: for the second one i is 3 and its files
    // are 3, 4 and 5. The syntax and the script also get the path of the CSV, since they read it.
    for (const auto& [code, table] : survey.Tables) {
        WriteCsv(table, outputs[i], options.Force, coding);
        WriteSpssSyntax(table, outputs[i], outputs[i + 1], options.Force, coding);
        WriteRScript(table, outputs[i], outputs[i + 2], options.Force, coding);
        i += 3;
    }
    // Reached only when every writer has returned; an exception from one of them leaves the set
    // uncommitted and no name reported.
    set.Commit();
    ReportWritten(Shown(outputs));
    return survey.Invalid.empty() && !found.UnreadFolders ? Success : SomeInvalid;
}

} // namespace survey
