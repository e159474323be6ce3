/*
 * Turns a collected survey into an Excel workbook, building the XML of the parts as text and
 * streaming it into a zip archive. WriteXlsx first fixes the list of sheet names; a name's
 * position then gives the sheet's number, relationship id and part file, so names and parts have
 * to keep the same order. A SheetWriter per sheet gathers cells in a buffer and hands them to the
 * zip entry that its caller has opened. Notes about split tables and cut texts gather along the
 * way and end up on the summary sheet.
 */
#include "survey-results/formats/Xlsx.h"

#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Breakdown.h"
#include "survey-results/formats/Csv.h"
#include "survey-results/formats/Text.h"
#include "survey-results/formats/Zip.h"

#include <map>

#include <algorithm>

namespace survey {

namespace fs = std::filesystem;

namespace {

constexpr char XmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char MainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace behind the r: prefix, and as the stem to which relationship types
// such as "/worksheet" are added.
constexpr char RelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Cell styles, in the order of cellXfs below.
enum Style { Plain = 0, Header = 1, DateStyle = 2, Wrapped = 3 };

// Turns a zero-based column into its letters. They have no zero digit, so each step takes one off
// before dividing: column 25 gives n = 26 and "Z"; column 26 gives n = 27, an 'A' with 1 left
// over, then another 'A', so "AA".
std::string ColumnName(std::size_t column)
{
    std::string name;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// Ends a text cut to fit a cell.
constexpr char CutMark[] = " […обрезано: в ячейке Excel не больше 32767 знаков, весь текст — в выгрузке CSV]";

// The respondents of one sheet: the rows of a table from First on, Count of them.
struct Rows {
    std::size_t First = 0, Count = 0;
};

// A table's respondents over as many sheets as their rows need, one at least.
std::vector<Rows> SheetsOf(const Table& table)
{
    // With the limit at 1048576 a sheet takes 1048575 respondents, so 2000000 of them give {0,
    // 1048575} and {1048575, 951425}. The limit has to stay above 1, also in tests, or the step is
    // zero and the loop makes no headway.
    const std::size_t perSheet = SheetRowLimit - 1; // under the header row
    std::vector<Rows> sheets;
    // The test for an empty list lets a table without respondents through once, as {0, 0}, so it
    // still gets a sheet with its header.
    for (std::size_t first = 0; first < table.Rows.size() || sheets.empty(); first += perSheet)
        sheets.push_back({first, std::min(perSheet, table.Rows.size() - first)});
    return sheets;
}

// "Анкета 30", then "Анкета 30 (2)" and on: far within Excel's 31 characters of a sheet name.
std::string DataSheetName(int code, std::size_t part)
{
    return "Анкета " + std::to_string(code) + (part == 0 ? "" : " (" + std::to_string(part + 1) + ")");
}

// Writes one worksheet's XML into an open zip entry. The order is Begin once, then for each row
// StartRow, its cells from left to right and EndRow, then End once. The row count and the widest
// row are not reset, so a new sheet needs a new object.
class SheetWriter {
public:
    explicit SheetWriter(ZipWriter& zip) : zip_(zip) {}

    // Starts the sheet: the first row frozen, the column widths given.
    void Begin(const std::vector<double>& widths)
    {
        std::string s = XmlHead;
        s += "<worksheet xmlns=\"" + std::string(MainNs) + "\" xmlns:r=\"" + RelNs + "\">";
        s += "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
             "activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>";
        s += "<sheetFormatPr defaultRowHeight=\"15\"/><cols>";
        for (std::size_t i = 0; i < widths.size(); ++i)
            s += "<col min=\"" + std::to_string(i + 1) + "\" max=\"" + std::to_string(i + 1) + "\" width=\"" +
                 std::to_string(static_cast<int>(widths[i])) + "\" customWidth=\"1\"/>";
        s += "</cols><sheetData>";
        Put(s);
    }
    void StartRow()
    {
        ++row_;
        column_ = 0;
        buffer_ += "<row r=\"" + std::to_string(row_) + "\">";
    }
    // An empty text writes no cell but still takes up its column, so what follows stays under the
    // right header. Cutting comes before escaping: the limit counts the characters a cell holds,
    // and no escape sequence is split by the cut.
    void Text(std::string_view utf8, Style style = Plain)
    {
        if (!utf8.empty()) {
            Ref(style);
            buffer_ += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            buffer_ += XmlEscape(FitCell(utf8));
            buffer_ += "</t></is></c>";
        }
        ++column_;
    }
    // Texts cut to fit a cell so far.
    std::size_t Cut() const { return cut_; }
    void Number(long long value, Style style = Plain)
    {
        Ref(style);
        buffer_ += "><v>" + std::to_string(value) + "</v></c>";
        ++column_;
    }
    // Leaves the cell out of the XML; the next cell's own reference shows the gap.
    void Skip() { ++column_; }
    void EndRow()
    {
        columns_ = std::max(columns_, column_);
        buffer_ += "</row>";
        // Buffered rows go to the zip once they pass 65536 bytes, so the buffer doesn't grow with
        // the sheet; the remainder goes out with End.
        if (buffer_.size() > 1 << 16)
            Put({});
    }
    // Ends the sheet; with `filter` its header row gets the spreadsheets' filter buttons over the rows written.
    void End(bool filter = false)
    {
        // The filter element has to follow sheetData. Its range runs from the header to the last
        // row: 10 columns and 501 rows give A1:J501.
        std::string end = "</sheetData>";
        if (filter && columns_ > 0)
            end += "<autoFilter ref=\"A1:" + ColumnName(columns_ - 1) + std::to_string(row_) + "\"/>";
        Put(end + "</worksheet>");
    }

private:
    // The text whole where a cell holds it; else its first characters and the mark, CellCharacterLimit in all.
    std::string_view FitCell(std::string_view utf8)
    {
        if (utf8.size() <= CellCharacterLimit) // fewer bytes than the limit: fewer characters too
            return utf8;
        static const std::size_t markUnits = Utf16(CutMark).size();
        std::size_t units = 0, end = 0;
        // Counts UTF-16 units by lead bytes and notes where a cut would fall. It runs on past that
        // point, since only the full count tells whether a cut is needed: 20000 Cyrillic letters
        // take 40000 bytes but 20000 units, and stay whole.
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if ((c & 0xC0) == 0x80)
                continue;
            const std::size_t width = c >= 0xF0 ? 2 : 1; // beyond U+FFFF: a surrogate pair
            // Remembers the first character that would no longer fit together with the mark. Zero
            // can stand for "not found yet" because the mark is far shorter than the limit, so the
            // first character passes. As end is the start of a character, the cut splits neither a
            // character nor a surrogate pair.
            if (units + width + markUnits > CellCharacterLimit && end == 0)
                end = i;
            units += width;
        }
        if (units <= CellCharacterLimit)
            return utf8;
        ++cut_;
        // The view returned points into fitted_, so it holds until the next text is cut; Text uses
        // it up at once.
        fitted_ = std::string(utf8.substr(0, end)) + CutMark;
        return fitted_;
    }
    // Opens a cell and leaves its start tag unclosed, so that Text can add its type attribute and
    // Number can close it. A cell without s has style 0, so Plain is left out.
    void Ref(Style style)
    {
        buffer_ += "<c r=\"" + ColumnName(column_) + std::to_string(row_) + "\"";
        if (style != Plain)
            buffer_ += " s=\"" + std::to_string(static_cast<int>(style)) + "\"";
    }
    void Put(std::string_view more)
    {
        buffer_ += more;
        zip_.Write(buffer_);
        buffer_.clear();
    }

    ZipWriter& zip_;
    std::string buffer_;
    std::string fitted_;
    std::size_t cut_ = 0;
    // row_ is the current row counted from 1, column_ the next cell counted from 0, columns_ the
    // widest row so far with skipped cells included.
    std::size_t row_ = 0, column_ = 0, columns_ = 0;
};

void Part(ZipWriter& zip, const std::string& name, const std::string& content)
{
    zip.Begin(name);
    zip.Write(content);
    zip.End();
}

// Each case moves on by one column, which keeps a respondent's cells under their headers; a new
// kind of cell has to do the same.
void WriteCell(SheetWriter& sheet, const Cell& cell)
{
    switch (cell.Type) {
    case Cell::Empty:
        sheet.Skip();
        break;
    case Cell::Number:
        sheet.Number(cell.Value);
        break;
    case Cell::Date:
        // A date goes out as its number, and DateStyle alone makes it show as a day.
        sheet.Number(cell.Value, DateStyle);
        break;
    case Cell::Text:
        sheet.Text(cell.Utf8);
        break;
    }
}

// Writes one sheet of a table's respondents; gives how many of its texts were cut.
std::size_t DataSheet(ZipWriter& zip, const Table& table, const Coding& coding, Rows rows)
{
    SheetWriter sheet(zip);
    std::vector<double> widths;
    for (const Variable& v : table.Variables)
        widths.push_back(v.From == Source::Text || v.From == Source::File || v.From == Source::TerritoryName ? 24
                         : v.From == Source::AgeName || v.From == Source::Date                               ? 14
                                                                                                             : 9);
    sheet.Begin(widths);
    sheet.StartRow();
    for (const Variable& v : table.Variables)
        sheet.Text(v.Name, Header);
    sheet.EndRow();
    for (std::size_t r = rows.First; r < rows.First + rows.Count; ++r) {
        const Row& row = table.Rows[r];
        sheet.StartRow();
        for (const Variable& v : table.Variables)
            WriteCell(sheet, CellOf(row, v, coding));
        sheet.EndRow();
    }
    sheet.End(true);
    return sheet.Cut();
}

// Variable | Question and option | Value | Meaning: what the blank cells say, then a row per variable, then a row
// per value label.
void VariablesSheet(ZipWriter& zip, const Table& table, const Coding& coding)
{
    SheetWriter sheet(zip);
    sheet.Begin({16, 90, 10, 50});
    sheet.StartRow();
    for (const char* title : {"Переменная", "Вопрос и вариант ответа", "Значение", "Смысл значения"})
        sheet.Text(title, Header);
    sheet.EndRow();
    sheet.StartRow();
    sheet.Text("Пропуски", Header);
    sheet.Text(MissingNote(coding), Wrapped);
    sheet.EndRow();
    for (const Variable& v : table.Variables) {
        sheet.StartRow();
        sheet.Text(v.Name, Header);
        sheet.Text(v.Label, Wrapped);
        if (IsGuarded(v)) {
            sheet.Skip();
            sheet.Text(std::string("Текст как введён: в книге текст не бывает формулой. ") + FormulaGuardNote, Wrapped);
        }
        sheet.EndRow();
        // A copy, because the missing-value codes are added for this sheet only and the table is
        // const.
        auto values = v.Values;
        if (coding.MissingCodes && MayBeMissing(v))
            values.insert(values.end(), MissingValues().begin(), MissingValues().end());
        for (const auto& [value, label] : values) {
            sheet.StartRow();
            sheet.Skip();
            sheet.Skip();
            sheet.Number(value);
            sheet.Text(label, Wrapped);
            sheet.EndRow();
        }
    }
    sheet.End();
}

// Every question by territory and by age: a row per answer with how many gave it, in all and in each group of
// SmallestGroup respondents or more; the smaller groups are only named, below the counts.
void BreakdownSheet(ZipWriter& zip, const Table& table)
{
    const std::vector<Measure> measures = MeasuresOf(table);
    const std::vector<std::vector<long long>> totals = Totals(table, measures);
    // Territories come first, then ages. The widths, the header, the respondents row and the
    // answer rows all loop over cuts in this order, and the columns match only while they agree.
    const std::pair<GroupBy, Breakdown> cuts[] = {{GroupBy::Territory, BreakDown(table, measures, GroupBy::Territory)},
                                                  {GroupBy::Age, BreakDown(table, measures, GroupBy::Age)}};
    std::vector<double> widths{12, 60, 28, 10};
    for (const auto& [by, cut] : cuts)
        widths.insert(widths.end(), cut.Shown.size(), 14);
    SheetWriter sheet(zip);
    sheet.Begin(widths);
    sheet.StartRow();
    for (const char* title : {"Переменная", "Вопрос", "Ответ", "Всего"})
        sheet.Text(title, Header);
    for (const auto& [by, cut] : cuts)
        for (const Group& g : cut.Shown)
            sheet.Text((by == GroupBy::Territory ? "Территория " : "Возраст: ") + GroupName(by, g.Key), Header);
    sheet.EndRow();
    sheet.StartRow();
    sheet.Skip();
    sheet.Text("Респондентов", Header);
    sheet.Skip();
    sheet.Number(static_cast<long long>(table.Rows.size()), Header);
    for (const auto& [by, cut] : cuts)
        for (const Group& g : cut.Shown)
            sheet.Number(g.Respondents, Header);
    sheet.EndRow();
    for (std::size_t m = 0; m < measures.size(); ++m) {
        // Question counts from 1 and Records from 0, so question 5 is Records[4].
        const TQuestion& q = table.Source->Records[static_cast<std::size_t>(measures[m].Question - 1)];
        std::string question = Utf8(OneLine(q.Text()));
        if (!measures[m].Label.empty())
            question += " — " + measures[m].Label;
        for (std::size_t c = 0; c < measures[m].Columns.size(); ++c) {
            sheet.StartRow();
            sheet.Text(measures[m].Name);
            sheet.Text(question);
            sheet.Text(measures[m].Columns[c]);
            sheet.Number(totals[m][c]);
            // g is a position in cut.Shown, not the group's key, so the counts follow the header's
            // groups.
            for (const auto& [by, cut] : cuts)
                for (std::size_t g = 0; g < cut.Shown.size(); ++g)
                    sheet.Number(cut.Count(measures, m, g, c));
            sheet.EndRow();
        }
    }
    sheet.StartRow();
    sheet.EndRow();
    for (const auto& [by, cut] : cuts) {
        if (cut.Hidden.empty())
            continue;
        std::string names;
        // Gives the names without their respondent numbers, since these groups are held back as
        // small enough to recognise a child.
        for (const Group& g : cut.Hidden)
            names += (names.empty() ? "" : "; ") + GroupName(by, g.Key);
        sheet.StartRow();
        sheet.Skip();
        sheet.Text(std::string(by == GroupBy::Territory ? "Не показаны территории" : "Не показаны возрасты") +
                       " с числом респондентов меньше " + std::to_string(SmallestGroup) +
                       " (по ним можно узнать ребёнка): " + names,
                   Wrapped);
        sheet.EndRow();
    }
    sheet.End();
}

// The respondents that a person should look at, and why; none of them is left out of the other sheets.
void QualitySheet(ZipWriter& zip, const Survey& survey)
{
    SheetWriter sheet(zip);
    sheet.Begin({12, 60, 80});
    sheet.StartRow();
    for (const char* title : {"Код анкеты", "Файл", "Признак (для проверки; респондент не исключён)"})
        sheet.Text(title, Header);
    sheet.EndRow();
    // Writes one row per reason, so a respondent with two signs stands here twice.
    auto flag = [&sheet](int code, const std::string& file, const std::string& why) {
        sheet.StartRow();
        sheet.Number(code);
        sheet.Text(file);
        sheet.Text(why);
        sheet.EndRow();
    };
    for (const auto& [code, table] : survey.Tables) {
        const std::vector<Measure> measures = MeasuresOf(table);
        // SameAnswer gives 0 for a row with nothing to flag; a nonzero result is also passed on to
        // word the reason.
        for (const Battery& battery : BatteriesOf(table, measures))
            for (const Row& row : table.Rows)
                if (const int value = SameAnswer(row, measures, battery))
                    flag(code, row.File, SameAnswerFlag(table, battery, value));
        // Each member of a group gets a row that lists the others: files a, b and c give three
        // rows, and the row of a names "b, c".
        for (const std::vector<std::size_t>& group : SameContent(table))
            for (std::size_t r : group) {
                std::string others;
                for (std::size_t o : group)
                    if (o != r)
                        others += (others.empty() ? "" : ", ") + table.Rows[o].File;
                // The list is cut to 30000 here, which leaves room for the words before it under a
                // cell's 32767. Cuts on this sheet don't reach the notes, since only DataSheet
                // reads Cut.
                flag(code, table.Rows[r].File, "то же содержимое, что у файлов: " + TruncateUtf8(others, 30000));
            }
    }
    sheet.End();
}

// What the workbook holds: the questionnaires, their respondents, the files left out.
void SummarySheet(ZipWriter& zip, const Survey& survey, const std::vector<std::string>& notes)
{
    SheetWriter sheet(zip);
    sheet.Begin({12, 70, 14});
    sheet.StartRow();
    for (const char* title : {"Код анкеты", "Анкета", "Респондентов"})
        sheet.Text(title, Header);
    sheet.EndRow();
    for (const auto& [code, table] : survey.Tables) {
        sheet.StartRow();
        sheet.Number(code);
        sheet.Text(Utf8(table.Source->Title));
        sheet.Number(static_cast<long long>(table.Rows.size()));
        sheet.EndRow();
    }
    // The blocks for notes and errors appear only when they have something to say, each after an
    // empty row; a row without cells is enough for that gap.
    if (!notes.empty()) {
        sheet.StartRow();
        sheet.EndRow();
        sheet.StartRow();
        sheet.Text("Обратите внимание", Header);
        sheet.EndRow();
        for (const std::string& note : notes) {
            sheet.StartRow();
            sheet.Skip();
            sheet.Text(note, Wrapped);
            sheet.EndRow();
        }
    }
    if (!survey.Invalid.empty()) {
        sheet.StartRow();
        sheet.EndRow();
        sheet.StartRow();
        sheet.Text("Пропущены файлы с ошибками", Header);
        sheet.Text("Первая ошибка", Header);
        sheet.Text("Строка", Header);
        sheet.EndRow();
        for (const Skipped& s : survey.Invalid) {
            sheet.StartRow();
            sheet.Text(s.File);
            sheet.Text(s.Message);
            sheet.Number(s.Line);
            sheet.EndRow();
        }
    }
    sheet.End();
}

// The order of cellXfs is the numbering: the fourth xf is Wrapped = 3, so a new style goes at the
// end, with its own Style value and a raised count. Custom number formats start at 164, and the
// first two fills are the ones Excel reserves for itself.
constexpr char Styles[] =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd\\.mm\\.yyyy\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
    "<alignment vertical=\"top\" wrapText=\"1\"/></xf></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";

} // namespace

// Plans the sheets, writes the parts that describe them, then writes the sheets themselves. For
// one unsplit questionnaire 30 they are 1 "Сводка", 2 "Анкета 30", 3 "Переменные 30", 4 "Разрезы
// 30" and 5 "Качество". A sheet added to the plan has to be written at the same place below. The
// commit is the last step, so an exception before it leaves the file uncommitted.
std::vector<std::string> WriteXlsx(const Survey& survey, const fs::path& output, bool replace, const Coding& coding)
{
    // Sheets: the summary, then for each questionnaire its respondents and its variables, then the breakdowns and
    // the quality flags.
    // A questionnaire with more respondents than a sheet has rows gets numbered sheets for them.
    std::vector<std::string> sheetNames{"Сводка"};
    std::vector<std::string> notes;
    std::map<int, std::vector<Rows>> dataSheets;
    for (const auto& [code, table] : survey.Tables) {
        // The split is made once and kept, so the names, the filters and the sheets written later
        // agree on it.
        const std::vector<Rows>& parts = dataSheets[code] = SheetsOf(table);
        std::string names;
        for (std::size_t part = 0; part < parts.size(); ++part) {
            sheetNames.push_back(DataSheetName(code, part));
            names += (part ? ", «" : "«") + sheetNames.back() + "»";
        }
        sheetNames.push_back("Переменные " + std::to_string(code));
        if (parts.size() > 1)
            notes.push_back("Анкета " + std::to_string(code) + ": респондентов " + std::to_string(table.Rows.size()) +
                            ", больше, чем умещается на листе Excel (" + std::to_string(SheetRowLimit - 1) +
                            " строк под заголовком), поэтому они на " + std::to_string(parts.size()) +
                            " листах по порядку: " + names + ".");
    }
    // After the data, so that the data sheets keep their places.
    for (const auto& [code, table] : survey.Tables)
        sheetNames.push_back("Разрезы " + std::to_string(code));
    sheetNames.push_back("Качество");

    // Declared before the zip writer, which keeps a reference to it and is destroyed first.
    AtomicFile file(output);
    ZipWriter zip(file);

    std::string types = std::string(XmlHead) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" "
                        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (std::size_t i = 1; i <= sheetNames.size(); ++i)
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    types += "</Types>";
    Part(zip, "[Content_Types].xml", types);

    Part(zip, "_rels/.rels",
         std::string(XmlHead) +
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" +
             RelNs +
             "/officeDocument\" Target=\"xl/workbook.xml\"/>"
             "</Relationships>");

    std::string workbook = std::string(XmlHead) + "<workbook xmlns=\"" + MainNs + "\" xmlns:r=\"" + RelNs +
                           "\"><bookViews><workbookView/></bookViews><sheets>";
    std::string rels =
        std::string(XmlHead) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // The sheetId, the rId and the file name share the same n, counted from 1, while sheetNames
    // counts from 0.
    for (std::size_t i = 1; i <= sheetNames.size(); ++i) {
        const std::string n = std::to_string(i);
        workbook +=
            "<sheet name=\"" + XmlEscape(sheetNames[i - 1]) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelNs + "/worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
    }
    workbook += "</sheets>";
    // The filters of the data sheets, named as the spreadsheets name them, so that every reader finds them.
    std::string filters;
    // Runs along sheetNames from 0, the summary, which is also how localSheetId counts. With
    // questionnaire 30 on two sheets and 40 on one, 30 has 1 and 2, its variables 3, and 40 starts
    // at 4.
    std::size_t dataSheet = 1;
    for (const auto& [code, table] : survey.Tables) {
        const std::string last = ColumnName(table.Variables.size() - 1);
        for (const Rows& part : dataSheets[code]) {
            // The range has to match the one that SheetWriter::End gives the sheet: one row more
            // than the respondents, for the header. With 10 variables and 500 respondents it is
            // $A$1:$J$501. The sheet name stands in quotes because it has spaces.
            filters += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(dataSheet) +
                       "\" hidden=\"1\">&apos;" + XmlEscape(sheetNames[dataSheet]) + "&apos;!$A$1:$" + last + "$" +
                       std::to_string(part.Count + 1) + "</definedName>";
            ++dataSheet;
        }
        ++dataSheet; // its variables sheet
    }
    if (!filters.empty())
        workbook += "<definedNames>" + filters + "</definedNames>";
    workbook += "</workbook>";
    // The sheets have used the ids up to their count, so the styles take the next one: rId6 after
    // five sheets.
    rels += "<Relationship Id=\"rId" + std::to_string(sheetNames.size() + 1) + "\" Type=\"" + RelNs +
            "/styles\" Target=\"styles.xml\"/></Relationships>";
    Part(zip, "xl/workbook.xml", workbook);
    Part(zip, "xl/_rels/workbook.xml.rels", rels);
    Part(zip, "xl/styles.xml",
         std::string(XmlHead) + "<styleSheet xmlns=\"" + MainNs + "\">" + Styles + "</styleSheet>");

    // The summary is the first sheet but the last part written: it tells what the others found (the order of the parts
    // in the archive is free; the workbook's list gives the sheets' order).
    int sheet = 2;
    // Each call uses up a number, so it has to be called once per sheet and in the order of
    // sheetNames; sheet1 is kept for the summary.
    auto next = [&] { return "xl/worksheets/sheet" + std::to_string(sheet++) + ".xml"; };
    for (const auto& [code, table] : survey.Tables) {
        std::size_t cut = 0;
        for (const Rows& part : dataSheets[code]) {
            zip.Begin(next());
            cut += DataSheet(zip, table, coding, part);
            zip.End();
        }
        if (cut > 0)
            notes.push_back("Анкета " + std::to_string(code) + ": текстов длиннее " +
                            std::to_string(CellCharacterLimit) + " знаков (больше не вмещает ячейка Excel) — " +
                            std::to_string(cut) + "; в книге они обрезаны с пометкой, целиком они в выгрузке CSV.");
        zip.Begin(next());
        VariablesSheet(zip, table, coding);
        zip.End();
    }
    // A second pass, because the breakdown sheets are named after the data of all questionnaires.
    for (const auto& [code, table] : survey.Tables) {
        zip.Begin(next());
        BreakdownSheet(zip, table);
        zip.End();
    }
    zip.Begin(next());
    QualitySheet(zip, survey);
    zip.End();
    zip.Begin("xl/worksheets/sheet1.xml");
    SummarySheet(zip, survey, notes);
    zip.End();
    zip.Finish();
    file.CommitOrRefuse(replace);
    return notes;
}

} // namespace survey
