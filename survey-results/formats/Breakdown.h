// What the report and the workbook show beyond the frequencies: every question by territory and by age with the
// small groups held back, the statement batteries, and the flags that ask a person to look at a respondent (one
// answer to every statement, files of the same content under different names). Nothing here drops a respondent.
#pragma once

#include "survey-results/formats/Survey.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace survey {

// A group with fewer respondents is not shown by territory or by age: so few answers could point at a child.
inline constexpr long long SmallestGroup = 5;

// One thing counted by group: a single choice or a row of a grid, one column per value and a last column for no
// answer; or a multiple choice, a column per option that any number of them count in and a last one for none.
struct Measure {
    int Question = 0;
    std::string Name;                       // q12, a grid row q27_3, a multiple choice q8
    std::string Label;                      // a grid row's option (UTF-8); empty for a whole question
    std::vector<std::string> Columns;       // UTF-8
    std::vector<const Variable*> Variables; // the choice or the grid row; the options of a multiple choice
    std::vector<int> Values;                // a single choice or grid row: the value of each column but the last
    bool Exclusive = true;
};

std::vector<Measure> MeasuresOf(const Table& table);

enum class GroupBy { Territory, Age };

struct Group {
    int Key = 0; // territory number or age code
    long long Respondents = 0;
};

struct Breakdown {
    std::vector<Group> Shown;  // ascending by key, each of SmallestGroup respondents or more
    std::vector<Group> Hidden; // the smaller ones, shown nowhere but by name
    // Counts[measure][group * columns + column]: respondents of a shown group in a column of a measure.
    std::vector<std::vector<long long>> Counts;

    long long Count(const std::vector<Measure>& measures, std::size_t measure, std::size_t group,
                    std::size_t column) const
    {
        return Counts[measure][group * measures[measure].Columns.size() + column];
    }
};

Breakdown BreakDown(const Table& table, const std::vector<Measure>& measures, GroupBy by);
// The counts of every column of every measure over all respondents: [measure][column].
std::vector<std::vector<long long>> Totals(const Table& table, const std::vector<Measure>& measures);

// "7. Воскресенский р-н", "12 лет (6 класс)".
std::string GroupName(GroupBy by, int key);

// Statements rated on one scale: the statements of a social-experience questionnaire, or the rows of a rating
// grid.
struct Battery {
    int Question = 0;               // the grid's position; 0 for the statements
    std::vector<std::size_t> Items; // indices into the measures, one per statement or grid row
    std::vector<std::string> Scale; // UTF-8, the values 1.. in order
};

std::vector<Battery> BatteriesOf(const Table& table, const std::vector<Measure>& measures);
bool IsStatementBattery(const Battery& battery);
// What a question says after its label: the statement of a statement record, in one line (UTF-8).
std::string Statement(const TQuestion& question);

// The value a respondent gave to every item of the battery, or 0 when the answers differ or one is missing.
int SameAnswer(const Row& row, const std::vector<Measure>& measures, const Battery& battery);
// Where: "на все утверждения", "во всех строках таблицы (Вопрос 27. q27)".
std::string BatteryName(const Table& table, const Battery& battery);
// What that says: "один и тот же ответ на все утверждения: «Да»".
std::string SameAnswerFlag(const Table& table, const Battery& battery, int value);

// The same for check, one file at a time: the flags of a valid file's respondent.
class SameAnswerFinder {
public:
    std::vector<std::string> Flags(const results::CheckedFile& checked);

private:
    struct Known {
        std::vector<Measure> Measures;
        std::vector<Battery> Batteries;
    };
    Survey tables_; // one table per questionnaire, emptied after each file
    std::map<int, Known> known_;
};

// Groups of rows (indices) with the same date, territory, age and answers from files of different names: the
// same bytes under another name are another respondent, and are kept, but a person should look at them.
std::vector<std::vector<std::size_t>> SameContent(const Table& table);

// The parent's and the pupil's questionnaires of one school year that ask the same statements.
inline constexpr std::pair<int, int> ParentPupilPairs[] = {{28, 30}, {31, 33}, {34, 36}};

} // namespace survey
