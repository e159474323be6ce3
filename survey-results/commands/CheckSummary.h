// What check prints: each problem of a file as "file:line: message", and a summary by questionnaire.
#pragma once

#include "survey-results/commands/Inputs.h"

#include "results/ResultFile.h"

#include <map>
#include <string>

namespace survey {

class CheckSummary {
public:
    // Prints the file's problems (buffered) and counts the file.
    void Add(const InputFile& file, const results::CheckedFile& checked);
    // A line of its own among the problems, in the same order.
    void Note(const std::string& line) { pending_ += line; }
    // The problems not yet printed, then the summary.
    std::string Finish();
    bool AnyInvalid() const { return all_.Invalid > 0; }

private:
    struct Counts {
        std::size_t Files = 0, Clean = 0, Warned = 0, Invalid = 0;
    };
    Counts all_;
    std::map<int, Counts> byCode_;
    std::string pending_;
};

} // namespace survey
