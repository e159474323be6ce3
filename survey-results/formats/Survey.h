// The respondents of the valid result files as tables, one per questionnaire, with the variables that say where
// each number comes from. Export and report read the same tables.
#pragma once

#include "catalogue/Catalogue.h"
#include "results/ResultFile.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace survey {

enum class Level { Nominal, Ordinal };

// Where a variable's cell comes from.
enum class Source {
    File,          // the result file's path as shown
    Date,          // the date of the start, line 1
    Territory,     // territory number 1..40, line 4
    TerritoryName, // its name
    Age,           // the age code, line 3
    AgeName,       // its meaning
    Number,        // an answer as a number (Row::Numbers)
    Text,          // a typed answer (Row::Texts)
};

// The meaning of an answer variable.
enum class Role {
    None,
    Choice, // single choice: the chosen row
    Ticked, // a check box: 0 or 1
    Rating, // a rating-grid row: the item of the scale
    Rank,   // a ranking row: the rank given
    Typed,  // a free-text row: the typed text
};

struct Variable {
    std::string Name;    // q12, q8_3, q8_3_text
    std::string Label;   // the question in one line, and for a row its option (UTF-8)
    std::string Stem;    // the question in one line (with a pair half's lead line)
    std::string Wording; // the row's own words, empty for the question as a whole
    Source From = Source::Number;
    Role Meaning = Role::None;
    Level Measure = Level::Nominal;
    std::vector<std::pair<int, std::string>> Values; // value labels (UTF-8)
    int Slot = -1;                                   // index into Row::Numbers or Row::Texts
    int Question = 0;                                // 1-based position, as in the file; 0 for the header variables
    int Row = 0;                                     // 1..14 for a row variable, 0 for the question as a whole
};

// A numeric answer that was not given; a single choice with two rows ticked is Ambiguous.
inline constexpr std::int16_t NotGiven = -1;
inline constexpr std::int16_t Ambiguous = -2;

// One respondent; a million of them are held at once.
struct Row {
    std::string File;
    std::string Date;
    std::int16_t Day = 0, Month = 0, Year = 0;
    std::int16_t Territory = 0;
    std::int16_t Age = 0;
    std::vector<std::int16_t> Numbers;
    std::vector<std::u16string> Texts;
};

// What an answer line of a question and row fills in a row of the table.
struct Place {
    int Number = -1; // slot of its numeric variable, if any
    int Text = -1;   // slot of its text variable, if any
    Role Meaning = Role::None;
};

struct Table {
    int Code = 0;
    const Questionnaire* Source = nullptr;
    std::vector<Variable> Variables; // the header variables, then the answers in record order
    int NumberSlots = 0, TextSlots = 0;
    std::deque<Row> Rows;      // grows without moving the rows, which a vector would double
    std::vector<Place> Places; // by (question - 1) * AnswerRowCount + row - 1

    const Place* PlaceOf(int question, int row) const;
};

// One cell of a table as writers see it.
struct Cell {
    enum Kind { Empty, Number, Text, Date } Type = Empty;
    long long Value = 0; // Number; for Date the days since 1899-12-30 (the spreadsheets' serial date)
    std::string Utf8;    // Text, and Date as dd.mm.yyyy
};

// How the answer cells are written. By default a code and a blank cell for an answer that is not there, as every
// reader of the earlier exports expects; on request the options' texts, and codes that say why a cell is blank.
struct Coding {
    bool Labels = false;       // the option's text (the value label) instead of its code
    bool MissingCodes = false; // NotGiven and Ambiguous written as -1 and -2 (or their meanings) instead of blank
};

// The meanings of NotGiven and Ambiguous, for the variables sheet, the syntax and the R script.
const std::vector<std::pair<int, std::string>>& MissingValues();
// What a blank answer cell, or a code -1 or -2, says under this coding: one paragraph for the readers' notes.
std::string MissingNote(const Coding& coding);
// A coded answer that can be missing: a single choice, a rating or a rank (a check box is 0 or 1).
bool MayBeMissing(const Variable& v);
// A variable whose cells are texts whatever the coding: the file, the names, the typed answers.
bool IsText(const Variable& v);
// Its cells are texts under this coding: also the coded variables when the options' texts are written.
inline bool WrittenAsText(const Variable& v, const Coding& coding)
{
    return IsText(v) || (coding.Labels && !v.Values.empty());
}

Cell CellOf(const Row& row, const Variable& variable, const Coding& coding = {});

// The variables of a questionnaire.
Table MakeTable(int code, const Questionnaire& questionnaire);

// What became of a file that is not in the tables.
struct Skipped {
    std::string File;
    int Line = 0;
    std::string Message; // its first error
    int Errors = 0;
};

struct Survey {
    std::map<int, Table> Tables; // by questionnaire code
    std::vector<Skipped> Invalid;
    std::size_t Files = 0;
    std::size_t WithWarnings = 0;
};

// Counts a checked file and puts its respondent into the table of its questionnaire, or, when it has errors or no
// questionnaire, into the list of skipped files with its first error.
void AddFile(Survey& survey, const std::string& shown, const results::CheckedFile& checked);

} // namespace survey
