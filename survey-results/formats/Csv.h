// Comma-separated values as RFC 4180 has them, in UTF-8: the tables for spreadsheets and statistics programs,
// and the archive's index.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// A field in valid UTF-8 (bytes that make no character as U+FFFD), quoted when it holds a comma, a semicolon (the
// separator of spreadsheets in Russian settings), a quote, a line break or blanks at its ends; quotes inside are
// doubled.
std::string CsvField(std::string_view bytes);
// One record: the fields joined by commas, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);
// The records of a CSV text (a byte-order mark at its start is skipped).
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

// A text that a spreadsheet would take for a formula (it starts with "=", "+", "-", "@", a tab or a CR), or that starts
// with the guard itself, with an apostrophe before it; other texts as they are. Taking one leading apostrophe off a
// guarded text gives it back as typed.
std::string GuardFormula(std::string_view text);
// Whether the variable's texts come from outside (a respondent's typing, a file's name) and are guarded in the CSV.
bool IsGuarded(const Variable& v);
// What the guard is, in words, for the variables sheet and the comments of the syntax and the R script.
inline constexpr char FormulaGuardNote[] =
    "В выгрузке CSV текст, который начинается с «=», «+», «-», «@», «'», табуляции или CR, записан с апострофом (') "
    "впереди, чтобы электронная таблица не приняла его за формулу. Без первого апострофа это текст, как его ввели: "
    "таким его и читают синтаксис SPSS и сценарий R выгрузки, сняв этот апостроф.";
// The SPSS commands, run after the data are read, that take one leading apostrophe off every text of the table's
// guarded variables (nothing when it has none), with comments that say why.
std::string FormulaGuardSyntax(const Table& table);

// The table as CSV: a header row of the variable names, then a record per respondent.
void WriteCsv(const Table& table, const std::filesystem::path& csv, bool replace, const Coding& coding = {});

} // namespace survey
