/*
 * Builds an R script in one string and writes it to disk: run in R, it loads a table's CSV file
 * and turns the columns into dates, texts, numbers and factors with labels. WriteRScript puts out
 * comments, the reading of the file, small R helper functions and then an assignment for each
 * variable. Column picks the helper that suits a variable, so the calls it writes must match the
 * helpers' names and arguments in WriteRScript. RString and Vector make the literals for those
 * calls.
 */
#include "survey-results/formats/RScript.h"

#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Csv.h"
#include "survey-results/formats/Text.h"

#include <cstdio>

namespace survey {

namespace fs = std::filesystem;

namespace {

// An R string literal in ASCII: every other character as \u escape, so that the script reads the same texts in
// whatever encoding R takes its source (R on Windows before 4.2 takes the code page).
std::string RString(std::string_view utf8)
{
    const std::u16string text = Utf16(utf8);
    std::string out = "\"";
    char escape[16];
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one code point and steps over its second unit: D83D DE00
        // gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Four digits exactly, so that a hex digit next in the text is not taken into the
            // escape; the longer form has braces for that. An R string cannot hold NUL, so U+FFFD
            // takes its place.
            std::snprintf(escape, sizeof escape, c > 0xFFFF ? "\\U{%X}" : "\\u%04X",
                          static_cast<unsigned>(c == 0 ? 0xFFFD : c));
            out += escape;
        }
    }
    return out + "\"";
}

std::string Vector(const std::vector<std::string>& items)
{
    std::string out = "c(";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + items[i];
    return out + ")";
}

// The expression that makes a column of its text as read.
std::string Column(const Variable& v, const Coding& coding)
{
    const std::string x = "results$" + v.Name;
    const std::string ordered = v.Measure == Level::Ordinal ? ", ordered = TRUE" : "";
    if (v.From == Source::Date)
        return "as.Date(" + x + ", format = \"%d.%m.%Y\")";
    // Tested before IsText so that a guarded column gets typed() too, which takes the apostrophe
    // off before texts() looks for blank cells.
    if (IsGuarded(v))
        return "texts(typed(" + x + "))";
    if (IsText(v))
        return "texts(" + x + ")";
    if (v.Values.empty())
        return "codes(" + x + ")";
    std::vector<std::string> codes, labels;
    for (const auto& [value, label] : v.Values) {
        codes.push_back(std::to_string(value));
        labels.push_back(RString(label));
    }
    // Cells that hold the options' texts are matched by text, cells that hold codes by number.
    if (coding.Labels)
        return "named(" + x + ", " + Vector(labels) + ordered + ")";
    return "coded(" + x + ", " + Vector(codes) + ", " + Vector(labels) + ordered + ")";
}

} // namespace

void WriteRScript(const Table& table, const fs::path& csv, const fs::path& script, bool replace, const Coding& coding)
{
    std::string s = "# Encoding: UTF-8.\n";
    s += "# Анкета " + std::to_string(table.Code) + " «" + Utf8(table.Source->Title) + "»: ответы " +
         std::to_string(table.Rows.size()) + " респондентов.\n";
    s += "# Читает " + PathText(csv.filename()) +
         " из рабочей папки R (setwd() в папку выгрузки или полный путь в file ниже),\n"
         "# нужен только базовый R: source(\"" +
         PathText(script.filename()) + "\", encoding = \"UTF-8\") даёт таблицу results.\n";
    s += "# Переменные с вариантами ответа — факторы (упорядоченные для шкал), текст вопроса и варианта — атрибут\n"
         "# \"label\" каждого столбца (все вместе — attr(results, \"variable.labels\")).\n";
    s += CommentLines(MissingNote(coding), "# ");
    s += coding.Labels ? "# Тексты вариантов в ячейках — уровни факторов, тексты пропусков и пустые ячейки — NA.\n"
                       : "# Пустые ячейки ответов и коды -1, -2 — NA; код пропуска остаётся в таблице raw.\n";
    s += CommentLines(FormulaGuardNote, "# ");
    s += "# typed() снимает этот апостроф (один, только первый): в results тексты такие, как их ввели, в raw — как в "
         "CSV.\n";
    s += "\nfile <- " + RString(PathText(csv.filename())) + "\n";
    // All columns are read as text with no NA strings, so a typed answer "NA" stays a text and the
    // helpers below decide what is missing.
    s += "raw <- read.csv(file, fileEncoding = \"UTF-8-BOM\", colClasses = \"character\", na.strings = character(0),\n"
         "                check.names = FALSE)\nresults <- raw\n";
    s += "codes <- function(x) {\n  x <- suppressWarnings(as.integer(x))\n  x[!is.na(x) & x < 0] <- NA\n  x\n}\n";
    s += "coded <- function(x, levels, labels, ordered = FALSE)\n"
         "  factor(codes(x), levels = levels, labels = labels, ordered = ordered)\n";
    // factor() refuses repeated levels, so options with the same text share one; a cell text that
    // is not among the levels becomes NA.
    s += "named <- function(x, labels, ordered = FALSE) factor(x, levels = unique(labels), ordered = ordered)\n";
    s += "typed <- function(x) sub(\"^'\", \"\", x)\n";
    s += "texts <- function(x) {\n  x[x == \"\"] <- NA\n  x\n}\n";
    s += "labelled <- function(x, label) {\n  attr(x, \"label\") <- label\n  x\n}\n\n";
    for (const Variable& v : table.Variables)
        s += "results$" + v.Name + " <- labelled(" + Column(v, coding) + ",\n  " + RString(v.Label) + ")\n";
    // Has to follow the assignments above, since it collects the attributes that labelled() set.
    s += "attr(results, \"variable.labels\") <- sapply(results, attr, \"label\")\n";

    AtomicFile file(script);
    file.Write(s);
    file.CommitOrRefuse(replace);
}

} // namespace survey
