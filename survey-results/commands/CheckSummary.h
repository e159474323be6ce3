// What check prints: each problem of a file as "file:line: message", and a summary by questionnaire.
#pragma once

#include "survey-results/commands/Identity.h"
#include "survey-results/commands/Inputs.h"

#include "results/ResultFile.h"

#include <map>
#include <string>

namespace survey {

class CheckSummary {
public:
    // Prints the file's problems (buffered) and counts the file; a save cut short is named as one and counted
    // apart from the respondents.
    void Add(const InputFile& file, const results::CheckedFile& checked);
    // A line of its own among the problems, in the same order.
    void Note(const std::string& line) { pending_ += line; }
    // A file that is an earlier one again (the same name and bytes): named, and not counted again.
    void AddRepeat(const InputFile& file, const std::string& earlier);
    // The problems not yet printed, the files with the same bytes under different names, then the summary.
    std::string Finish(const FileIdentities& identities);
    bool AnyInvalid() const { return all_.Invalid > 0; }

private:
    void Print(const std::string& name, int line, results::Severity severity, const std::string& message);

    struct Counts {
        std::size_t Files = 0, Clean = 0, Warned = 0, Invalid = 0;
    };
    Counts all_;
    std::map<int, Counts> byCode_;
    std::size_t partial_ = 0, repeats_ = 0;
    std::string pending_;
};

// What check says of a save cut short, before the problems of its content.
extern const char PartialSaveMessage[];

} // namespace survey
