/*
 * Sorts a command's arguments into paths and settings, and guards existing output files.
 * ParseOptions walks the arguments once; its two flags decide which options the command accepts.
 * An empty result means the help was printed and the caller should stop. RefuseExisting is called
 * separately, with the output names the caller has settled on.
 */
#include "survey-results/commands/Options.h"

#include "survey-results/commands/Console.h"
#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

#include <filesystem>

namespace survey {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, bool takesOutput, const char* help,
                                    bool exportChoices)
{
    Options options;
    bool onlyPaths = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as paths, and after "--" everything does, so a
        // file named "-x" can still be given.
        if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
            options.Paths.push_back(arg);
        } else if (arg == "--") {
            onlyPaths = true;
        } else if (arg == "-h" || arg == "--help") {
            options.Help = true;
        } else if (arg == "--force" || arg == "-f") {
            options.Force = true;
        } else if (exportChoices && arg == "--labels") {
            options.Labels = true;
        } else if (exportChoices && arg == "--missing-codes") {
            options.MissingCodes = true;
        } else if (takesOutput && (arg == "-o" || arg == "--output")) {
            if (i + 1 >= args.size())
                throw Failure("После " + arg + " нужно указать имя файла");
            options.Output = args[++i];
        } else if (takesOutput && arg.rfind("--output=", 0) == 0) {
            options.Output = arg.substr(9);
        } else {
            throw Failure("Неизвестный параметр: " + arg);
        }
    }
    // Acted on only after the loop, so an unknown option throws even beside --help.
    if (options.Help) {
        console::Out(help);
        return std::nullopt;
    }
    return options;
}

void RefuseExisting(const std::vector<std::string>& outputs, bool force)
{
    if (force)
        return;
    for (const std::string& output : outputs) {
        // symlink_status looks at the name itself, so a link whose target is gone still counts as
        // taken. A name that cannot be examined counts as free here.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(output), ec)))
            throw Failure(AlreadyExists(output));
    }
}

} // namespace survey
