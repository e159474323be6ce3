#pragma once

// Reading one result file and checking it against the catalogue. Standard C++ only: the results tool
// and the tests use it on every platform.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

enum class Severity {
    Error,   // the program cannot have written this: the file was damaged or edited
    Warning, // the program can save this, but an evaluator should know
};

// A file with more problems than this is not a result file; the list stops there with one last error saying so.
inline constexpr std::size_t MaxProblems = 200;

struct Problem {
    int line = 0; // 1-based line of the file; 0 for the file as a whole
    Severity severity = Severity::Error;
    std::string message; // Russian, UTF-8
};

// One answer line that names a question and a row of the questionnaire with a value that the row can hold; a
// second line for the same question and row is reported and left out.
struct Answer {
    int question = 0;     // position in the question table, 1-based, as in the file
    int row = 0;          // 1..14
    std::u16string value; // "1", a combo item number, or the typed text (decoded from code page 1251)
    int line = 0;         // where it stands in the file
};

struct Respondent {
    std::string date; // dd.mm.yyyy as in the file
    int day = 0, month = 0, year = 0;
    int code = 0;                // questionnaire code, line 2
    int ageCode = 0;             // line 3
    int territory = 0;           // 1-based territory number, line 4
    std::vector<Answer> answers; // in file order
};

struct CheckedFile {
    Respondent respondent;         // as far as it could be read
    std::vector<Problem> problems; // in line order
    bool HasErrors() const;
    bool HasWarnings() const;
};

struct Date {
    int year = 0, month = 0, day = 0;
};
// The first day a result file can carry: before it the program was not in use, so an earlier date comes from a
// survey computer whose clock was wrong.
inline constexpr Date FirstSurveyDay{2020, 1, 1};
// Today's local date, by which a date still to come is told; tests put a clock of their own here.
extern Date (*Today)();

// Checks the bytes of one result file.
CheckedFile CheckResultFile(std::string_view bytes);

// Reads and checks one file; a file that cannot be read is one error on line 0.
CheckedFile CheckResultFile(const std::filesystem::path& path);

// "ошибка" or "предупреждение".
std::string SeverityName(Severity severity);

} // namespace results
