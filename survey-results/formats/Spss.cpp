/*
 * Builds in one string the SPSS syntax that reads a table's CSV file and describes its variables,
 * then writes it to disk. The commands stand in the order in which SPSS has to run them: reading
 * the data, taking off the guard of typed texts, then labels, missing values and levels. The
 * coding decides whether answers are read as numbers or strings, and that in turn decides which of
 * the later commands apply. Limits on lengths are counted in UTF-8 bytes, not characters.
 */
#include "survey-results/formats/Spss.h"

#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Csv.h"
#include "survey-results/formats/Text.h"

#include <algorithm>

namespace survey {

namespace fs = std::filesystem;

namespace {

// Value labels longer than this are cut: SPSS keeps 120 bytes of one.
constexpr std::size_t ValueLabelBytes = 120;
// Syntax lines are kept short; a long string is split into pieces joined by "+".
constexpr std::size_t PieceBytes = 60;

std::string Quoted(std::string_view utf8)
{
    std::string out;
    std::string piece;
    auto flush = [&] {
        if (!out.empty())
            out += "\n    + ";
        out += "'" + piece + "'";
        piece.clear();
    };
    // Moves by whole characters, taking the continuation bytes along, so that no piece ends inside
    // one. The apostrophe is doubled after the check of the length, which keeps the pair in one
    // piece at the cost of a byte over the limit.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
            ++length;
        if (piece.size() + length > PieceBytes)
            flush();
        piece.append(utf8.substr(i, length));
        if (utf8[i] == '\'')
            piece += '\'';
        i += length;
    }
    // An empty text still gives a pair of quotes, as the commands need a string there.
    if (!piece.empty() || out.empty())
        flush();
    return out;
}

std::string Label(std::string_view text, std::size_t maxBytes) { return TruncateUtf8(text, maxBytes); }

// The widest text of a string variable in bytes as the CSV holds it (with its guard, which the syntax takes off after
// reading), at least 1.
std::size_t Width(const Table& table, const Variable& v, const Coding& coding)
{
    std::size_t width = 1;
    for (const Row& row : table.Rows) {
        const std::string text = CellOf(row, v, coding).Utf8;
        width = std::max(width, IsGuarded(v) ? GuardFormula(text).size() : text.size());
    }
    // 32767 bytes is the longest string variable SPSS takes.
    return std::min<std::size_t>(width, 32767);
}

} // namespace

std::string VariableLabel(const Variable& v, std::size_t maxBytes)
{
    if (v.Wording.empty())
        return Label(v.Stem, maxBytes);
    constexpr std::string_view separator = " — ", ellipsis = "…";
    const std::string head = v.Wording + std::string(separator);
    if (head.size() + v.Stem.size() <= maxBytes)
        return head + v.Stem;
    // Shortens the question before the option's own wording. With a limit of 100 bytes, a wording
    // of 20 makes a head of 25, and a question of 90 is cut to 100 - 25 - 3 = 72 before the
    // ellipsis. If the head leaves no room, the wording stands alone.
    if (head.size() + ellipsis.size() < maxBytes)
        return head + Label(v.Stem, maxBytes - head.size() - ellipsis.size()) + std::string(ellipsis);
    return Label(v.Wording, maxBytes);
}

void WriteSpssSyntax(const Table& table, const fs::path& csv, const fs::path& sps, bool replace, const Coding& coding)
{
    std::string s(Utf8Bom);
    s += "* Encoding: UTF-8.\n";
    s += "* Анкета " + std::to_string(table.Code) + " «" + Utf8(table.Source->Title) + "»: ответы " +
         std::to_string(table.Rows.size()) + " респондентов.\n";
    s += "* Файл данных " + PathText(csv.filename()) + " ищется в текущей папке: откройте этот файл из той же папки\n";
    s += "* или укажите в /FILE полный путь к нему.\n";
    if (coding.Labels)
        s += CommentLines("В ячейках тексты вариантов ответа, а не их коды: такие переменные читаются как строки без "
                          "меток значений (коды даёт выгрузка без --labels).",
                          "* ");
    s += CommentLines(MissingNote(coding), "* ");
    if (coding.MissingCodes && !coding.Labels)
        s += "* Коды -1 и -2 объявлены ниже пользовательскими пропусками (MISSING VALUES).\n";
    if (coding.Labels && !coding.MissingCodes)
        s += "* Пустые ячейки ответов объявлены ниже пользовательскими пропусками (MISSING VALUES).\n";
    s += "\n";

    s += "GET DATA\n  /TYPE=TXT\n  /FILE=" + Quoted(PathText(csv.filename())) + "\n  /ENCODING='UTF8'\n";
    s += "  /ARRANGEMENT=DELIMITED\n  /DELCASE=LINE\n  /FIRSTCASE=2\n  /DELIMITERS=\",\"\n  /QUALIFIER='\"'\n";
    s += "  /VARIABLES=";
    // The data are read by position and the header line is skipped, so this order must be that of
    // the CSV columns. F2.0 has room for the codes from -2 to 99.
    for (const Variable& v : table.Variables) {
        s += "\n    " + v.Name + " ";
        if (v.From == Source::Date)
            s += "EDATE10";
        else if (WrittenAsText(v, coding))
            s += "A" + std::to_string(Width(table, v, coding));
        else
            s += "F2.0";
    }
    s += ".\n\n" + FormulaGuardSyntax(table) + "VARIABLE LABELS";
    for (std::size_t i = 0; i < table.Variables.size(); ++i) {
        const Variable& v = table.Variables[i];
        s += std::string(i ? "\n  /" : "\n  ") + v.Name + " " + Quoted(VariableLabel(v, VariableLabelBytes));
    }
    s += ".\n\n";
    std::string labels;
    bool first = true;
    const bool declared = coding.MissingCodes && !coding.Labels;
    for (const Variable& v : table.Variables) {
        if (v.Values.empty() || WrittenAsText(v, coding))
            continue;
        labels += std::string(first ? "\n  " : "\n  /") + v.Name;
        first = false;
        // A copy, so that the labels of the missing codes are added for this command and not to
        // the table.
        auto values = v.Values;
        if (declared && MayBeMissing(v))
            values.insert(values.end(), MissingValues().begin(), MissingValues().end());
        for (const auto& [value, text] : values)
            labels += "\n    " + std::to_string(value) + " " + Quoted(Label(text, ValueLabelBytes));
    }
    if (!labels.empty())
        s += "VALUE LABELS" + labels + ".\n\n";
    // The codes, or with the options' texts a blank cell.
    const bool blank = coding.Labels && !coding.MissingCodes;
    // Codes without texts declare the two missing codes, texts without codes declare the blank
    // cell; the other two combinations leave the list empty and the command out.
    std::string missing;
    for (const Variable& v : table.Variables)
        if ((declared || blank) && MayBeMissing(v))
            missing += "\n    " + v.Name;
    if (!missing.empty())
        s +=
            "MISSING VALUES" + missing +
            (blank ? std::string(" (' ')") : " (" + std::to_string(Ambiguous) + ", " + std::to_string(NotGiven) + ")") +
            ".\n\n";
    // Dates get no level here, and a level that no variable has gets no command, which would lack
    // its names.
    for (Level level : {Level::Nominal, Level::Ordinal}) {
        std::string names;
        for (const Variable& v : table.Variables)
            if (v.From != Source::Date && v.Measure == level)
                names += "\n    " + v.Name;
        if (!names.empty())
            s += "VARIABLE LEVEL" + names + (level == Level::Nominal ? " (NOMINAL).\n" : " (ORDINAL).\n");
    }
    // SPSS puts off reading and transformations until something needs the data; this makes it run
    // them.
    s += "EXECUTE.\n";

    AtomicFile file(sps);
    file.Write(s);
    file.CommitOrRefuse(replace);
}

} // namespace survey
