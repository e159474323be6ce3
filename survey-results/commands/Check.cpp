// survey-results check: every problem of every result file as "file:line: message", then a summary.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/CheckSummary.h"
#include "survey-results/commands/Console.h"
#include "survey-results/commands/Inputs.h"
#include "survey-results/commands/Options.h"
#include "survey-results/commands/Progress.h"
#include "survey-results/formats/Breakdown.h"
#include "survey-results/formats/Failure.h"

namespace survey {

namespace {

constexpr char Help[] = R"(Использование: survey-results check ПУТЬ...

Проверяет файлы результатов (*.dat) в указанных папках (со всеми вложенными)
и указанные файлы. Каждая ошибка и каждое предупреждение выводятся строкой
  файл:строка: ошибка: текст
  файл:строка: предупреждение: текст
Годный файл, в котором на все утверждения анкеты (или во всех строках
вопроса-таблицы) дан один и тот же ответ, отмечается строкой
  файл: замечание: текст
— это повод посмотреть на файл, а не ошибка: файл не исключается.
В конце выводится сводка: сколько файлов прочитано, сколько годных, сколько
с предупреждениями и с ошибками, по каждой анкете.

Код завершения: 0 — все файлы годные, 1 — есть файлы с ошибками,
2 — проверка не выполнена (нет такой папки, нет ни одного файла).
)";

} // namespace

int Check(const std::vector<std::string>& args)
{
    const std::optional<Options> parsed = ParseOptions(args, false, Help);
    if (!parsed)
        return Success;
    const Options& options = *parsed;
    if (options.Paths.empty())
        throw Failure("Укажите папки или файлы для проверки (survey-results check --help)");
    const std::vector<InputFile> files = FindResultFiles(options.Paths);
    if (files.empty())
        throw Failure("Файлов результатов (*.dat) не найдено");

    CheckSummary summary;
    SameAnswerFinder sameAnswers;
    std::size_t flagged = 0;
    {
        Progress progress("Проверка", files.size());
        for (const InputFile& file : files) {
            const results::CheckedFile checked = results::CheckResultFile(file.Path);
            summary.Add(file, checked);
            const std::vector<std::string> flags = sameAnswers.Flags(checked);
            for (const std::string& flag : flags)
                summary.Note(file.Shown + ": замечание: " + flag + " (файл не исключается)\n");
            flagged += !flags.empty();
            progress.Advance();
        }
    }
    std::string out = summary.Finish();
    if (flagged)
        out += "Файлов с одним и тем же ответом на все утверждения (замечания, не ошибки): " + std::to_string(flagged) +
               "\n";
    console::Out(out);
    return summary.AnyInvalid() ? SomeInvalid : Success;
}

} // namespace survey
