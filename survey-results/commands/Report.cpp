// survey-results report: the tables of the valid files as one HTML report.
#include "survey-results/commands/Commands.h"

#include "survey-results/commands/Options.h"
#include "survey-results/commands/ReadTables.h"
#include "survey-results/formats/Report.h"
#include "survey-results/formats/Text.h"

namespace survey {

namespace {

// The limits in this text (5 respondents, 20 answers) are plain words, not taken from constants,
// so a change to a limit in the code has to be repeated here. The same goes for the exit codes.
constexpr char ReportHelp[] = R"(Использование: survey-results report ПУТЬ... -o report.html [--force]

Составляет отчёт — одну HTML-страницу без сценариев и внешних ссылок,
пригодную для печати. По каждой анкете: распределение респондентов по
территориям и возрасту; признаки качества (один и тот же ответ на все
утверждения, файлы с одинаковым содержимым под разными именами — для
проверки, никто не исключается); утверждения анкет социального опыта одной
диаграммой от «Нет» к «Да»; по каждому вопросу таблица частот с диаграммой
и разрезы по территориям и по возрасту (группы меньше 5 респондентов не
показываются). Шкалы оценок и ранжирования — по строкам (для ранжирования
и среднее место); ответы своими словами — под вопросом, одинаковые вместе,
самые частые первыми (не больше 20; все ответы — в книге Excel). Если есть
анкеты родителей и обучающихся одного класса (28 и 30, 31 и 33, 34 и 36),
они сравниваются по утверждениям. Файлы с ошибками пропускаются.
Два сбора сравнивает команда survey-results compare.

  --force  заменить существующий отчёт.

Код завершения: 0 — в отчёте все файлы, 1 — отчёт записан, но файлы
с ошибками пропущены, 2 — отчёт не составлен.
)";

} // namespace

// Runs the steps in order of cost: options, file search, output check, reading, writing. Failures
// leave as exceptions; the return value only tells a full report from a partial one.
int Report(const std::vector<std::string>& args)
{
    const std::optional<Options> parsed = ParseOptions(args, true, ReportHelp);
    if (!parsed)
        return Success;
    const Options& options = *parsed;
    const FoundFiles found = ResultFilesOf(options, "report");
    const std::vector<InputFile>& files = found.Files;
    // Comes before ReadTables so that a taken name is refused without first reading every file.
    // Force is passed again to WriteReport, since the name may be taken while the files are read.
    RefuseExisting({options.Output}, options.Force);
    const Survey survey = ReadTables(files, "Отчёт");
    WriteReport(survey, PathFromUtf8(options.Output), options.Force);
    ReportWritten({options.Output});
    // A folder that could not be read also makes the result partial, even when every file found
    // was valid.
    return survey.Invalid.empty() && !found.UnreadFolders ? Success : SomeInvalid;
}

} // namespace survey
