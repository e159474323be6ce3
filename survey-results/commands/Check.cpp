// survey-results check: every problem of every result file as "file:line: message", then a summary.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/CheckSummary.h"
#include "survey-results/commands/Console.h"
#include "survey-results/commands/Identity.h"
#include "survey-results/commands/Inputs.h"
#include "survey-results/commands/Options.h"
#include "survey-results/commands/Progress.h"
#include "survey-results/formats/Breakdown.h"
#include "survey-results/formats/Failure.h"

namespace survey {

namespace {

// Describes behaviour that Check and CheckSummary carry out, such as the message layout, how
// repeats and unfinished saves are counted, and the exit codes, so a change there needs a matching
// change in this text.
constexpr char Help[] = R"(Использование: survey-results check ПУТЬ...

Проверяет файлы результатов (*.dat) в указанных папках (со всеми вложенными)
и указанные файлы. Каждая ошибка и каждое предупреждение выводятся строкой
  файл:строка: ошибка: текст
  файл:строка: предупреждение: текст
Годный файл, в котором на все утверждения анкеты (или во всех строках
вопроса-таблицы) дан один и тот же ответ, отмечается строкой
  файл: замечание: текст
— это повод посмотреть на файл, а не ошибка: файл не исключается.
Файл, указанный дважды (то же имя и то же содержимое), учитывается один раз.
Файлы с одинаковым содержимым под разными именами учитываются все и
перечисляются с предупреждением: это могут быть разные респонденты
с одинаковыми ответами. Файлы *.dat.partNNNNNN — незавершённые сохранения
(программа была прервана при записи) — перечисляются с предупреждением
«незавершённое сохранение» и в счёт файлов не входят.
Предупреждения получают и годные файлы, тексты которых, видимо, записаны
не в кодовой странице 1251, а в UTF-8 или в кодовой странице 866 (файл
пересохранили), и файлы с датой раньше 01.01.2020 или позже завтрашнего дня
(часы компьютера анкетирования шли неверно): такие файлы не исключаются.
В конце выводится сводка: сколько файлов прочитано, сколько годных, сколько
с предупреждениями и с ошибками, по каждой анкете.

Код завершения: 0 — все файлы годные, 1 — есть файлы с ошибками или папки,
которые не удалось прочитать, 2 — проверка не выполнена (нет такой папки,
нет ни одного файла).
)";

} // namespace

// Takes each file found through the same steps: read and check it, set it aside if it repeats an
// earlier one, otherwise count it and look for identical answers. CheckSummary gathers the
// messages and the counts; a run that cannot start, for want of paths or files, ends in a Failure
// instead of a summary.
int Check(const std::vector<std::string>& args)
{
    // No options means there is nothing left to run, and that counts as success, not as an error.
    const std::optional<Options> parsed = ParseOptions(args, false, Help);
    if (!parsed)
        return Success;
    const Options& options = *parsed;
    if (options.Paths.empty())
        throw Failure("Укажите папки или файлы для проверки (survey-results check --help)");
    FindOptions find;
    // Unfinished saves are asked for as well, so that they can be reported; they are kept out of
    // the counts further on.
    find.Partial = true;
    const FoundFiles found = FindResultFiles(options.Paths, find);
    const std::vector<InputFile>& files = found.Files;
    // The message differs when some folders could not be read, since result files may exist in
    // those.
    if (files.empty())
        throw Failure(found.UnreadFolders ? "Файлов результатов (*.dat) в прочитанных папках не найдено"
                                          : "Файлов результатов (*.dat) не найдено");

    CheckSummary summary;
    SameAnswerFinder sameAnswers;
    std::size_t flagged = 0;
    FileIdentities identities;
    identities.Reserve(files.size());
    {
        // The block ends the progress display before the summary is put out.
        Progress progress("Проверка", files.size());
        // One buffer serves all the files. It is compared only after a successful read, because
        // otherwise it need not hold the current file's content.
        std::string bytes;
        for (const InputFile& file : files) {
            results::CheckedFile checked;
            const bool read = ReadAndCheck(file, bytes, checked);
            // Advanced before the branches below, so that repeats and unfinished saves move the
            // progress on too.
            progress.Advance();
            // A save cut short is no respondent of its own: the program makes it a result file at its next start.
            if (const InputFile* earlier = read && !file.Partial ? identities.Add(file, bytes) : nullptr) {
                summary.AddRepeat(file, earlier->Shown());
                continue;
            }
            // A file that could not be read comes here as well and is counted with whatever
            // problems the check recorded.
            summary.Add(file, checked);
            if (file.Partial)
                continue;
            const std::vector<std::string> flags = sameAnswers.Flags(checked);
            for (const std::string& flag : flags)
                summary.Note(file.Shown() + ": замечание: " + flag + " (файл не исключается)\n");
            // Adds one per file, not per remark: a file with three flags raises the count by 1.
            flagged += !flags.empty();
        }
    }
    // Finish comes after the loop because groups of equal content are known only when all files
    // have been added.
    std::string out = summary.Finish(identities);
    if (flagged)
        out += "Файлов с одним и тем же ответом на все утверждения (замечания, не ошибки): " + std::to_string(flagged) +
               "\n";
    console::Out(out);
    // An unread folder gives SomeInvalid even when every file that was read is valid.
    return summary.AnyInvalid() || found.UnreadFolders ? SomeInvalid : Success;
}

} // namespace survey
