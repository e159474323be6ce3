// survey-results: collects, checks, exports and reports the result files of the questionnaire program.
#include "survey-results/commands/Commands.h"
#include "survey-results/commands/Console.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include <filesystem>

namespace {

// A raw string, printed as it stands, so its line breaks and spaces are the layout the user sees.
constexpr char Help[] = R"(survey-results — сбор, проверка и обработка файлов результатов анкетирования

Использование:
  survey-results collect ИСТОЧНИК... -o АРХИВ   собрать файлы *.dat с нескольких
                                               компьютеров в одну папку
  survey-results check ПУТЬ...                 проверить файлы
  survey-results export ПУТЬ... -o ФАЙЛ.xlsx   выгрузить в книгу Excel
  survey-results export ПУТЬ... -o ФАЙЛ.csv    выгрузить в CSV с синтаксисом SPSS и R
  survey-results report ПУТЬ... -o ФАЙЛ.html   составить отчёт с диаграммами и разрезами
  survey-results compare ПРЕЖНИЙ... -- НОВЫЙ... -o ФАЙЛ.html
                                               сравнить два сбора (например, два года)
  survey-results ПАПКА...                      проверить папки и записать в первую
                                               results.xlsx и report.html

ПУТЬ — папка (файлы *.dat ищутся во всех вложенных папках) или файл.
Входные файлы никогда не изменяются; готовые файлы записываются целиком или
не записываются вовсе и не заменяются без --force.
Подробнее о команде: survey-results КОМАНДА --help
Версия программы: survey-results --version
)";

// True only when there is at least one argument and each is an existing folder. The error_code
// overload turns a failed lookup into false instead of an exception.
bool AllFolders(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        std::error_code ec;
        if (!std::filesystem::is_directory(survey::PathFromUtf8(arg), ec))
            return false;
    }
    return !args.empty();
}

// Picks the command from the first argument and gives its exit status. Command names are tried
// before paths, so a folder called check is taken for the command unless it is given as ./check.
// Wrong usage is thrown as Failure, and main prints it.
int Run(const std::vector<std::string>& args)
{
    using namespace survey;
    // The usage goes to standard output only when asked for; run without a command, the program fails with it.
    if (args.empty()) {
        console::Err(Help);
        return Failed;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        console::Out(Help);
        return Success;
    }
    if (args[0] == "--version") {
        // The version macro has to be a string literal, as the three pieces are joined at compile
        // time.
        console::Out("survey-results " SURVEY_RESULTS_VERSION "\n");
        return Success;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "collect")
        return Collect(rest);
    if (command == "check")
        return Check(rest);
    if (command == "export")
        return Export(rest);
    if (command == "report")
        return Report(rest);
    if (command == "compare")
        return Compare(rest);
    // Passes the whole of args and not rest, since here the first word is a folder too.
    if (AllFolders(args))
        return DropFolders(args);
    if (command[0] == '-')
        throw Failure("Неизвестный параметр: " + command + " (survey-results --help)");
    std::error_code ec;
    // Both outcomes fail; the lookup only picks the wording. An existing path lands here when it
    // is a file, or a folder given together with something that isn't one.
    if (!std::filesystem::exists(PathFromUtf8(command), ec))
        throw Failure("Нет такой команды, файла или папки: " + command + " (survey-results --help)");
    throw Failure("Неизвестная команда: " + command + " (survey-results --help)");
}

} // namespace

int main(int argc, char** argv)
{
    using namespace survey;
    const std::vector<std::string> args = console::Arguments(argc, argv);
    // Stays Failed when Run throws, so the handlers only have to print.
    int status = Failed;
    // bad_alloc derives from std::exception, so its handler has to come first to keep its own
    // message.
    try {
        status = Run(args);
    } catch (const Failure& failure) {
        console::Err(std::string(failure.what()) + "\n");
    } catch (const std::bad_alloc&) {
        console::Err("Не хватило памяти\n");
    } catch (const std::exception& error) {
        console::Err(std::string("Сбой: ") + error.what() + "\n");
    }
    // Started from Explorer, the window would close before its last words are read.
    if (console::OwnsWindow())
        console::WaitForKey();
    return status;
}
