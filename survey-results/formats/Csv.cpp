/*
 * Writes survey tables as CSV and reads CSV text back into records. WriteCsv takes each cell from
 * CellOf, puts guarded texts through GuardFormula and then quotes them with CsvField.
 * FormulaGuardSyntax produces the SPSS commands that undo the guard, for the variables that
 * IsGuarded names. ParseCsv undoes the quoting but leaves a guard's apostrophe in place.
 */
#include "survey-results/formats/Csv.h"

#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Text.h"

namespace survey {

namespace fs = std::filesystem;

std::string CsvField(std::string_view bytes)
{
    const std::string valid = ValidUtf8(bytes);
    const std::string_view text = valid;
    // The test for empty text must come before front and back, which are undefined on an empty
    // view.
    const bool quoted = text.find_first_of(",;\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return std::string(text);
    std::string out = "\"";
    // Going byte by byte is enough, as no byte of a longer UTF-8 character equals a quote. The
    // text say "no" becomes "say ""no""".
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// A record of no fields or of one empty field is a bare CR LF, which ParseCsv takes for a blank
// line and drops.
std::string CsvRecord(const std::vector<std::string>& fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += CsvField(fields[i]);
    }
    return out + "\r\n";
}

std::string GuardFormula(std::string_view text)
{
    // The apostrophe is in the list so that the guard can be undone: a typed 'abc becomes ''abc,
    // and taking one off restores it.
    if (text.empty() || std::string_view("=+-@'\t\r").find(text.front()) == std::string_view::npos)
        return std::string(text);
    return "'" + std::string(text);
}

// The writer and the SPSS syntax both ask here, so the texts that get an apostrophe are those that
// lose it. A new source of outside text has to be added here.
bool IsGuarded(const Variable& v) { return v.From == Source::Text || v.From == Source::File; }

std::string FormulaGuardSyntax(const Table& table)
{
    std::string names;
    std::size_t width = 0;
    for (const Variable& v : table.Variables) {
        if (!IsGuarded(v))
            continue;
        // Wraps the list of names before one that would take the line past 90: at width 85 a name
        // of 8 starts a new line.
        if (width + v.Name.size() > 90) {
            names += "\n   ";
            width = 0;
        }
        names += " " + v.Name;
        width += v.Name.size() + 1;
    }
    if (names.empty())
        return {};
    // SUBSTR, not CHAR.SUBSTR, which PSPP lacks: the apostrophe is one byte, so bytes and characters agree here. The
    // variables keep the width that holds the guarded text.
    return CommentLines(FormulaGuardNote, "* ") +
           "* Команды ниже снимают этот апостроф (один, только первый) с каждого такого текста.\n"
           "DO REPEAT t =" +
           names + ".\n  IF (SUBSTR(t, 1, 1) = \"'\") t = SUBSTR(t, 2).\nEND REPEAT.\n\n";
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text)
{
    if (text.starts_with(Utf8Bom))
        text.remove_prefix(Utf8Bom.size());
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    // While quoted is set, commas and line breaks are data. The flag any tells a record with an
    // empty field from a blank line: a line holding only "" gives one empty field, a blank line
    // gives no record.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote must be tested before a single one, or its first half would end the
            // quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; a CR or an LF alone ends the record too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (any || !field.empty()) {
                record.push_back(std::move(field));
                records.push_back(std::move(record));
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // The last record may lack a line end. Text after a quote that is never closed also ends up
    // here, as one field.
    if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

void WriteCsv(const Table& table, const fs::path& csv, bool replace, const Coding& coding)
{
    AtomicFile file(csv);
    file.Write(Utf8Bom);
    std::vector<std::string> fields;
    for (const Variable& v : table.Variables)
        fields.push_back(v.Name);
    file.Write(CsvRecord(fields));
    std::string record;
    for (const Row& row : table.Rows) {
        record.clear();
        for (std::size_t i = 0; i < table.Variables.size(); ++i) {
            if (i)
                record += ',';
            const Cell cell = CellOf(row, table.Variables[i], coding);
            switch (cell.Type) {
            case Cell::Empty:
                break;
            case Cell::Number:
                record += std::to_string(cell.Value);
                break;
            case Cell::Text:
                // The guard goes on before the quoting, so that its apostrophe lies inside the
                // quotes as part of the text.
                record += CsvField(IsGuarded(table.Variables[i]) ? GuardFormula(cell.Utf8) : cell.Utf8);
                break;
            case Cell::Date:
                record += CsvField(cell.Utf8);
                break;
            }
        }
        record += "\r\n";
        file.Write(record);
    }
    file.CommitOrRefuse(replace);
}

} // namespace survey
