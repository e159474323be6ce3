// The results tool as its users run it: on result files that the program's own forms saved (the student and the
// parent edition) beside files written by the format (a satisfaction questionnaire, a file with a warning and a
// broken one). Its workbook and CSV files are read back by Python's own readers, its SPSS syntax is run by PSPP,
// its report is parsed as XML.
#include "support/ModalHelper.h"
#include "support/Program.h"

#include "catalogue/Catalogue.h"
#include "survey-results/formats/Csv.h"
#include "survey-results/formats/Spss.h"
#include "survey-results/formats/Xlsx.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

namespace {

using texts::Ok;
using texts::Save;

// One respondent's turn through the forms.
struct Turn {
    int Category;       // 2 pupil (the student edition), 0 parent
    int TerritoryIndex; // 0-based item of the territory list
    const char16_t* Age;
    // At Factor 3 the statements 1 to 5 get rows 4, 2, 5, 3, 1 and the pattern repeats from
    // statement 6. A multiple of 5 would put row 1 on every statement, which check reports as one
    // and the same answer throughout, so the factors here stay clear of that.
    int Factor;              // statement n is answered with row n * Factor % 5 + 1
    const char16_t* Remarks; // typed on the closing remarks of the parent's questionnaire, or none
    const char* Moment;      // the clock when saving
    // Written out by hand, not computed: 14:30:55.123 gives 14305512.dat, while the turn at
    // 09:05:07.045 gives 39050745.dat, so one simple cut of the digits does not explain every
    // name. initTestCase compares the saved files with these names, and Respondent builds the
    // expected file column from them.
    const char* Name;        // the file that moment gives
};

// The semicolon and the straight quotes make the CSV writer quote the field and double its quotes.
// The Cyrillic letters and the dash take more than one byte each in UTF-8, which matters for the
// string width that the SPSS syntax declares in bytes.
constexpr char16_t ParentRemarks[] = u"Анкета удобная, спасибо; вопрос \"про дружбу\" — самый важный";

// The tests use these by position: 0 and 1 are the two respondents of code 30, 2 is the one of
// code 28. TerritoryIndex is one less than the territory's number, so 6, 39 and 0 become
// territories 7, 40 and 1. A further turn changes the counts and percentages expected in nearly
// every test below.
constexpr Turn Turns[] = {
    {2, 6, u"12 лет", 3, nullptr, "2026-12-21 14:30:55.123", "14305512.dat"},
    {2, 39, u"другой возраст", 1, nullptr, "2026-12-21 14:31:00.500", "14310050.dat"},
    {0, 0, u"11 лет", 2, ParentRemarks, "2026-12-03 09:05:07.045", "39050745.dat"},
};

// For the positive factors used here the result stays within 1 to 5, the five answers of a
// statement. With factor 1, statement 1 gets row 2 and statement 44 gets 44 % 5 + 1 = 5.
int RowOf(int factor, int n) { return n * factor % 5 + 1; }

// The free texts of the satisfaction questionnaire's file: commas, quotes, a semicolon and signs of the code page.
const QString RankOther = QStringLiteral("учит доводить дело до конца");
// The comma belongs to the text. In the record "12,5,нет времени, много уроков" only the first two
// commas separate fields, and the test expects everything after them back as one cell.
const QString PairOther = QStringLiteral("нет времени, много уроков");
// The hyphen stands inside the text, not at its start, so the CSV holds this one plain: no quotes
// and no apostrophe in front. exportCsv looks for exactly ",по-разному,".
const QString RelationsOther = QStringLiteral("по-разному");
const QString Difficulty = QStringLiteral("да, далеко ездить");
// Quotes, a semicolon and a comma in one text. The expected CSV field has the quotes doubled and
// the whole wrapped in quotes, and the expected PSPP line applies the same doubling with
// replace().
const QString Why = QStringLiteral("педагог \"горит\" своим делом; ребёнку нравится, он доволен");
// Holds the sign № but neither comma, semicolon nor quote, so exportCsv expects it unquoted. It is
// the last field of its row, which is why the expected bytes end in a line break.
const QString Elsewhere = QStringLiteral("в Доме детского творчества №2");

// Additional education, parent (code 10), written by the format: each kind of question once at least.
QStringList SatisfactionLines()
{
    // A result file starts with four lines: date, questionnaire code, age code and territory
    // number. Records follow in the form "question,row,value", so the first record is on the
    // file's fifth line. Here that means code 10, age code 1 and territory 12, as
    // SatisfactionCells repeats.
    QStringList lines{"05.11.2026", "10", "1", "12"};
    // A ranking: the third number is the rank given to the row, and the ranks 4, 7, 3, 6, 2, 5, 1
    // use each of 1 to 7 once. Row 8 carries a typed text in place of a rank, which the tables
    // show as q1_8 = 1 with the text in q1_8_text.
    lines << "1,1,4"
          << "1,2,7"
          << "1,3,3"
          << "1,4,6"
          << "1,5,2"
          << "1,6,5"
          << "1,7,1"
          << "1,8," + RankOther;
    // Single choices: the second number is the chosen row and the third only marks the tick, so
    // "7,6,1" becomes q7 = 6, not 1.
    lines << "2,1,1"
          << "3,2,1"
          << "4,3,1"
          << "5,4,1"
          << "6,5,1"
          << "7,6,1";
    // Questions with several ticks give one column per option: rows 1 and 3 of question 8 make
    // q8_1 = 1, q8_2 = 0 and q8_3 = 1. Questions 9 and 11 get no record on purpose. Their columns
    // are expected to hold 0, and the report counts question 9 under "ничего не отмечено".
    lines << "8,1,1"
          << "8,3,1"
          << "10,2,1"
          << "12,5," + PairOther << "13,1,1"
          << "14,2,1"
          << "15,1,1"
          << "16,3,1";
    // Question 17 mixes a plain tick with a typed row, so q17_6 is 1 and the words go to
    // q17_6_text beside it.
    lines << "17,1,1"
          << "17,6," + RelationsOther << "18,2,1"
          << "19,2,1"
          << "20,1,1"
          << "21,4,1"
          << "23,1,1";
    // Question numbers in a file are not the printed ones: question 24 here is headed "Вопрос 20."
    // in the report, just as 9 is "Вопрос 8б.", 27 is "Вопрос 23." and 33 is "Вопрос 29.".
    // Expectations on columns use the file's number, expectations on headings the printed one.
    lines << "24,3,1"
          << "24,8," + Difficulty << "25,2,1"
          << "26,1,1";
    // Fourteen rows of a table question with values from 1 to 6: row 1 gets 2, row 6 gets 6 % 6 +
    // 1 = 1, row 14 gets 3. SatisfactionCells and the PSPP listing rely on these values.
    for (int k = 1; k <= 14; ++k)
        lines << QStringLiteral("27,%1,%2").arg(k).arg(k % 6 + 1);
    // Two kinds of typed row meet here. Row 7 of question 31 is a follow-up text next to the
    // choice 1, so q31 stays 1 and there is no column q31_7. Row 3 of question 33 is itself the
    // choice, so q33 becomes 3 and the text goes to q33_3_text.
    lines << "28,1,1"
          << "29,2,1"
          << "30,6,1"
          << "31,1,1"
          << "31,7," + Why << "32,2,1"
          << "33,3," + Elsewhere;
    // respondentTextsNeverBecomeFormulas swaps the six typed records by looking up their prefixes,
    // such as "12,5,". Changing the question or row of a typed record here breaks that lookup.
    return lines;
}

// A pupil's file with two rows ticked on the first statement, as the space bar can leave it: valid, with a warning.
QStringList WarnedLines()
{
    QStringList lines{"10.12.2026", "30", "16", "7", "1,1,1", "1,2,1"};
    // Statements 2 to 44 take row 1, so this respondent has 43 answers and one blank. That is why
    // "Вопрос 44." shows "Да" once among the three pupils.
    for (int n = 2; n <= 44; ++n)
        lines << QStringLiteral("%1,1,1").arg(n);
    return lines;
}

// The folder must exist already, unlike for WriteBytes. A failing QVERIFY or QCOMPARE in a helper
// like this marks the test as failed but returns only from the helper, so the calling test carries
// on.
void WriteLines(const QString& path, const QStringList& lines)
{
    // Result files are in code page 1251 with CRLF after each line, the last one too. The encoder
    // is looked up by name because this code page is not one of QStringConverter's own encodings,
    // so Qt needs its ICU support here.
    QStringEncoder encoder("windows-1251");
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += QByteArray(encoder.encode(line)) + "\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes the bytes untouched and creates the parent folders first, so tests can lay out trees such
// as pc2/sub/c.dat with one call per file. An existing file is replaced.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An unreadable or absent file gives the same empty array as an empty file. Where an empty file is
// expected, as for a-3.dat in the archive, the folder listing has to prove that it exists.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text must match the pattern in full, with three digits of milliseconds: "2026-12-03
// 09:05:07.045" gives hour 9, minute 5, second 7 and 45 milliseconds.
ui::DateTime Moment(const char* text)
{
    const QDateTime moment =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

// Rows count from 1, the same numbering as RowOf and the second field of a record.
void Tick(int row) { ClickCheckBox(AnswersForm->AnswerRadio(row)); }
void Next() { ClickButton(AnswersForm->NextBut); }

// The turn as a person takes it: territory and age on the start form, the start button, "ОК" on the
// introduction, one row ticked on each statement, the remarks typed into the free-text dialog, the saving.
void TakeTurn(const Turn& turn)
{
    // The moment is parsed once and kept in the lambda, so the clock stands still for the whole
    // turn and the saved file's name does not depend on how long the clicks take. The function
    // stays set after the turn, until the next turn replaces it.
    ResultClock = [m = Moment(turn.Moment)] { return m; };
    Form1->Show();
    Form1->CategorBox.SetItemIndex(turn.Category);
    PickItem(Form1->TerrBox, turn.TerritoryIndex);
    // The age is found by its text in the list as the form offers it, after category and territory
    // are set, so Turns need not know positions in that list. The check that follows keeps an
    // unknown text from turning into an index past the end.
    const ui::StringList ages = Form1->YearsBox.Items();
    const auto age = std::find(ages.begin(), ages.end(), std::u16string(turn.Age));
    QVERIFY(age != ages.end());
    PickItem(Form1->YearsBox, static_cast<int>(age - ages.begin()));

    // The replies are queued before the start button is clicked, because the click returns only
    // when the windows it opened are closed. The introduction is answered with "ОК", and the
    // questionnaire is then filled in inside the second handler while its window is open.
    ModalHelper start;
    start.Then(Ok).ThenClose([&turn](QWidget*) {
        // A helper of its own for the dialogs that open above the questionnaire. It lives inside
        // the handler, so its replies are used up before the questionnaire closes and do not mix
        // with those of the outer helper.
        ModalHelper dialogs;
        for (int n = 1; n <= 44; ++n) {
            // CurrentQuestion counts from 0 and statements from 1. Checking it before each tick
            // shows at once when a press of the next button did not move on, before answers land
            // on the wrong statement.
            QCOMPARE(CurrentQuestion, n - 1);
            Tick(RowOf(turn.Factor, n));
            // After statement 44 a pupil has nothing left to turn to: the next press ends the
            // questionnaire and brings up a dialog, so it is kept for the end, once the reply to
            // that dialog is queued. With remarks there is one more question, and the loop moves
            // on to it.
            if (n < 44 || turn.Remarks)
                Next();
        }
        if (turn.Remarks) {
            // Queued before the tick below, because ticking row 1 of the remarks question opens
            // the text dialog. The handler types the text first, then the dialog is left through
            // the save button.
            dialogs.Then(Save, [&turn](QWidget*) {
                TypeText(Widget<QTextEdit>(OtvetForm->OtvetMemo), std::u16string(turn.Remarks));
            });
            Tick(1);
        }
        // The press that finishes the questionnaire brings a closing message, and its reply has to
        // be waiting before the press. Afterwards the form must be hidden and no unplanned dialog
        // counted.
        dialogs.Then(Ok);
        Next();
        QVERIFY(!Widget(*AnswersForm)->isVisible());
        QCOMPARE(dialogs.Unexpected(), 0);
    });
    ClickButton(Form1->Button1);
    // The start form is still open after the questionnaire closes. Hiding it lets the next turn
    // begin with Show() from the same state.
    Widget(*Form1)->hide();
    QVERIFY(start.AllAnswered());
    QCOMPARE(start.Unexpected(), 0);
}

struct Outcome {
    // -1 stands for a run without an exit code of its own: a crash, a timeout or a program that
    // did not start. The tool's codes checked below are 0, 1 and 2, so the value cannot be
    // confused with one of them.
    int Status = -1;
    QString Out, Err;
    QByteArray OutBytes, ErrBytes; // as written, to see that they are UTF-8
};

// Runs a program to its end and collects both output channels. An empty folder means the test's
// own working directory. `inChild` runs in the new process before the program replaces it, so it
// should make plain system calls only, as FileSizeLimit and WithoutPermissionOverride do.
Outcome Run(const QString& program, const QStringList& args, const QString& folder = {},
            const std::function<void()>& inChild = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start();
    // Waits for up to three minutes. waitForFinished also returns false for a program that could
    // not be started, so "timed out" can mean a wrong path as well. After kill() the second wait
    // collects the ended process before QProcess is destroyed.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("timed out"), {}, {}};
    }
    Outcome o;
    // A process ended by a signal has an exit code that means nothing, so it is reported as -1.
    o.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    o.OutBytes = process.readAllStandardOutput();
    o.ErrBytes = process.readAllStandardError();
    o.Out = QString::fromUtf8(o.OutBytes);
    o.Err = QString::fromUtf8(o.ErrBytes);
    return o;
}

// SURVEY_RESULTS is the tool's path, set as a string when the tests are built. Relative names in
// `args` are resolved against `folder`, which tests use to check messages and cells that show a
// name just as it was given.
Outcome Tool(const QStringList& args, const QString& folder = {}, const std::function<void()>& inChild = {})
{
    return Run(QStringLiteral(SURVEY_RESULTS), args, folder, inChild);
}

// What Python's readers make of a workbook or a CSV file; a workbook with `openpyxl` as openpyxl reads it, where it
// is installed.
QJsonDocument ReadBack(const QString& path, bool openpyxl = false)
{
    // The script prints JSON: for a workbook an array of sheets with name, rows, frozen, filter
    // and formulas, for a CSV file an object with bom and rows. The path goes last, after the
    // option.
    QStringList args{QStringLiteral(TESTS_DIR "/survey_results_tables.py")};
    if (openpyxl)
        args << QStringLiteral("--openpyxl");
    const Outcome o = Run(QStringLiteral(PYTHON3), args << path);
    // A failed reading only leaves a warning in the log. The document is then usually null and
    // lookups in it give empty arrays, so the caller's next comparison is what fails.
    if (o.Status != 0)
        qWarning("%s", qPrintable(o.Err));
    return QJsonDocument::fromJson(o.Out.toUtf8());
}

// Shown with failed status checks: the exit code and both outputs of the tool, without which a
// bare "status differs" would say nothing about the cause. The underscore keeps the name apart
// from the text constant Why.
QString Why_(const Outcome& o) { return QStringLiteral("status %1\n%2\n%3").arg(o.Status).arg(o.Out, o.Err); }

// Days counted from 30 December 1899, the zero day that matches Excel's numbering for dates from
// March 1900 on. 5 November 2026 becomes 46331 and 10 December 2026 becomes 46366.
int SerialDate(const QDate& date) { return static_cast<int>(QDate(1899, 12, 30).daysTo(date)); }

// A data row as the workbook holds it: numbers as numbers, the date as a serial date, empty answers as null.
using Cells = QJsonArray;

// As the CSV holds it: every field a text, empty answers empty, the date as dd.mm.yyyy.
QStringList AsCsv(const Cells& cells, const QString& date)
{
    // Turns an expected workbook row into the expected CSV row, so that both exports are checked
    // against one source. Column 1 is the date and is replaced by the given text, numbers lose
    // their type, and a null cell becomes an empty text because toString() of a null is empty.
    QStringList fields;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QJsonValue v = cells[i];
        fields << (i == 1 ? date : v.isDouble() ? QString::number(v.toInteger()) : v.toString());
    }
    return fields;
}

// Numbers and texts become alike here, and null becomes an empty text. Tests that care whether a
// cell holds 1 or "1" compare the JSON values instead.
QStringList Strings(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& v : array)
        list << (v.isDouble() ? QString::number(v.toInteger()) : v.toString());
    return list;
}

// Six descriptive columns and 44 statements make 50, and code 28 adds two for the remarks. Valid
// only for codes 28 and 30. The header of code 10 is read from the output, because its questions
// spread over several columns each.
QStringList Header(int code)
{
    QStringList names{"file", "date", "territory", "territory_name", "age_code", "age_name"};
    for (int n = 1; n <= 44; ++n)
        names << QStringLiteral("q%1").arg(n);
    if (code == 28)
        names << "q45_1"
              << "q45_1_text";
    return names;
}

// The cells of a sheet row by row, cells left out as null, trailing ones included up to `width`.
QJsonArray Padded(QJsonArray row, qsizetype width)
{
    // A workbook row ends at its last filled cell, so two rows of one sheet can differ in length.
    // Padding to the header's width makes lookup by column index valid for the blanks at the end.
    while (row.size() < width)
        row.append(QJsonValue::Null);
    return row;
}

// A spreadsheet's column name of the n-th column, 1-based: A, ..., Z, AA, ...
QString ColumnLetters(qsizetype n)
{
    // Letters are digits from 1 to 26 without a zero, hence the n - 1 in both steps. Column 50
    // gives 49 % 26 = 23, an X, then 49 / 26 = 1, an A: "AX". Column 26 stays the single letter Z.
    QString name;
    for (; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
    return name;
}

// A variables sheet's value labels: variable -> code -> meaning.
std::map<QString, std::map<qint64, QString>> ValueLabels(const QJsonArray& rows)
{
    // A variable's own row has its name in the first cell. The rows below it leave that cell blank
    // and hold a code and its meaning in the third and fourth, so the last name seen applies to
    // them. Row 0 is the header. A variable without numeric codes gets no entry at all, which
    // callers test with find() or contains().
    std::map<QString, std::map<qint64, QString>> labels;
    QString variable;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QJsonArray row = Padded(rows[i].toArray(), 4);
        if (row[0].isString())
            variable = row[0].toString();
        else if (row[2].isDouble())
            labels[variable][row[2].toInteger()] = row[3].toString();
    }
    return labels;
}

// A variables sheet's labels: variable -> question and option.
std::map<QString, QString> VariableLabels(const QJsonArray& rows)
{
    // Only rows with a name in the first cell count, so the rows that explain single codes are
    // passed over.
    std::map<QString, QString> labels;
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (const QJsonArray row = Padded(rows[i].toArray(), 2); row[0].isString())
            labels[row[0].toString()] = row[1].toString();
    return labels;
}

// The report's tables, lists and headings, read as XML: per section heading (h2) and question heading (h3).
struct Block {
    // A block collects what follows one heading up to the next h2 or h3. Rows are the table rows,
    // header rows included, and Items are the list entries and paragraphs together, in page order.
    QString Section, Heading;
    QList<QStringList> Rows;
    QStringList Items;
};

// The first block has no section and no heading and takes everything before the first h2, which is
// where the page lists the broken files. Callers must look at `error` before the blocks, since the
// list is empty when an outside reference is found.
QList<Block> ParseReport(const QByteArray& html, QString& error)
{
    QList<Block> blocks{Block{}};
    QXmlStreamReader xml(html);
    QString section, heading;
    QStringList row;
    while (!xml.atEnd()) {
        xml.readNext();
        // Reading a cell's text also consumes its end tag, so rows are closed by the end of "tr"
        // alone, after all their cells were added.
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == u"tr")
                blocks.back().Rows << row;
            continue;
        }
        const auto name = xml.name();
        // The report has to work as a single file without a network, so a script element, any src
        // attribute and any link starting with http ends the parsing with an error.
        if (name == u"script" || xml.attributes().hasAttribute(QStringLiteral("src")) ||
            xml.attributes().value(QStringLiteral("href")).startsWith(u"http")) {
            error = QStringLiteral("a script or an outside reference: ") + name.toString();
            return {};
        }
        // An h3 keeps the section it stands in. An h2 starts a new section and clears the question
        // heading, or the last question of the previous questionnaire would be carried into it.
        if (name == u"h2" || name == u"h3") {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            (name == u"h2" ? section : heading) = text;
            if (name == u"h2")
                heading.clear();
            blocks << Block{section, heading, {}, {}};
        } else if (name == u"tr") {
            row.clear();
        } else if (name == u"td" || name == u"th") {
            // Runs of white space inside a cell become one space. A typed text therefore has to go
            // through simplified() too before it is looked up in the rows.
            row << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        } else if (name == u"li") {
            blocks.back().Items << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == u"p") {
            blocks.back().Items << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        }
    }
    // The page is read by a strict XML parser, so an unescaped sign from a respondent's text or an
    // unclosed tag shows up here with its line. The blocks found up to that point are still
    // returned.
    if (xml.hasError())
        error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return blocks;
}

// Both names match by their beginning, first hit wins. The dot in "Вопрос 1." is needed to keep
// "Вопрос 10." from matching, and an empty heading finds the section's opening block. The pointer
// refers into `blocks` and is valid only as long as that list is unchanged; nullptr means no
// match.
const Block* FindBlock(const QList<Block>& blocks, const QString& section, const QString& heading)
{
    for (const Block& b : blocks)
        if (b.Section.startsWith(section) && b.Heading.startsWith(heading))
            return &b;
    return nullptr;
}

// The first cells of the row that starts with `first`, as many as `expected` has.
QStringList RowStarting(const Block& block, const QString& first, qsizetype count)
{
    // The first cell must match in full, the others are cut to `count`, so an expectation can
    // check only the leading columns. Without a match a telling one-cell row is returned, which
    // makes the comparison fail and print the name it looked for.
    for (const QStringList& row : block.Rows)
        if (!row.isEmpty() && row[0] == first)
            return row.mid(0, count);
    return {QStringLiteral("<no row %1>").arg(first)};
}

bool IsUtf8(const QByteArray& bytes)
{
    // The decoder works only when its result is turned into a QString, so the otherwise unused
    // `text` is what makes hasError() meaningful.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Hidden files are listed as well, so a temporary file left behind by the tool spoils the exact
// comparisons. Folders are not listed. The order is by name, with capitals before small letters:
// "out-10.R" comes before "out-10.csv".
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// In the child: a file size limit, which makes the disk look full to the tool's writes past it.
std::function<void()> FileSizeLimit(rlim_t bytes)
{
    return [bytes] {
        // By default a write past the limit ends the process with this signal. Ignored, the write
        // fails with an error instead, which the tool has to report. Both the ignored signal and
        // the limit remain in force when the tool's program is loaded.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// A file whose name is bytes that need not be UTF-8 (Qt's paths are text).
void WriteRawName(const QByteArray& path, const QByteArray& bytes)
{
    // Creates the file with a system call, because the name need not be convertible from QString.
    // O_EXCL makes a second file of that name an error rather than a silent overwrite.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

// The header is row 0, so a file with two respondents has three rows.
QList<QStringList> CsvRows(const QString& path)
{
    QList<QStringList> rows;
    for (const QJsonValue& row : ReadBack(path).object()["rows"].toArray())
        rows << Strings(row.toArray());
    return rows;
}

bool HasLineStarting(const QString& text, const QString& start)
{
    const QStringList lines = text.split(u'\n');
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); });
}

// In the child: a folder's permissions hold even for root, who otherwise reads any folder.
void WithoutPermissionOverride()
{
    // Out of the bounding set, so that the program run next does not get them back.
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

} // namespace

// initTestCase makes one fixture that the tests then only read; what they write goes to other
// places under `work_` or to folders of their own. Qt Test runs the slots in the order declared,
// and that matters for exportCsv: it exports without --force, so it has to come before
// spssSyntaxThroughPspp, which creates the same results-*.csv files in `work_` when they are
// absent.
class TestSurveyResults : public ProgramTest {
    Q_OBJECT

    QTemporaryDir work_;
    QString fixture_; // pc1: the student edition's files; pc2: the parent's, code 10, the warned and the broken file
    // The day the fixture was made. The forms' files are expected to carry this date and not the
    // December 2026 of their turns, which shows only in the file names.
    QDate today_;

    // The tool shows a file under the path it was given plus the path below it. The tests pass the
    // absolute `fixture_`, so this is the text expected in messages and in the file column.
    QString Shown(const char* relative) const { return fixture_ + "/" + QString::fromLatin1(relative); }

    // The respondents of codes 30 and 28 in file order, as the workbook holds them.
    Cells Respondent(const Turn& turn, const char* folder) const
    {
        static const char16_t* const territories[] = {u"Алексеевский р-н", u"Воскресенский р-н", u"ОЦТТ"};
        // The list index counts from 0, territory numbers from 1. Only 1, 7 and 40 occur in Turns,
        // and the line below gives any number other than 1 and 7 the name of 40, so a turn
        // elsewhere needs its name added first.
        const int territory = turn.TerritoryIndex + 1;
        const char16_t* name = territory == 1 ? territories[0] : territory == 7 ? territories[1] : territories[2];
        // The form's wording is turned into the file's age code: 14 for "11 лет", 15 for "12 лет",
        // otherwise 17 for "другой возраст". The exported name differs from the form's by the
        // added "(6 класс)".
        const int ageCode = turn.Age == std::u16string_view(u"11 лет")   ? 14
                            : turn.Age == std::u16string_view(u"12 лет") ? 15
                                                                         : 17;
        const char* ageName = ageCode == 14   ? "11 лет (6 класс)"
                              : ageCode == 15 ? "12 лет (6 класс)"
                                              : "другой возраст (6 класс)";
        Cells cells{Shown(folder) + "/" + turn.Name, SerialDate(today_), territory, QString::fromUtf16(name), ageCode,
                    QString::fromUtf8(ageName)};
        // With the six cells above this makes the 50 columns of Header(30). Remarks add the two
        // cells that only Header(28) has, so only a parent's turn may carry them.
        for (int n = 1; n <= 44; ++n)
            cells.append(RowOf(turn.Factor, n));
        if (turn.Remarks) {
            cells.append(1);
            cells.append(QString::fromUtf16(turn.Remarks));
        }
        return cells;
    }

    Cells Warned() const
    {
        // The last cell listed is q1: two ticks leave no single answer, so it is blank and not 1
        // or 2. The loop then fills q2 to q44 with 1.
        Cells cells{Shown("pc2/warned.dat"),
                    SerialDate(QDate(2026, 12, 10)),
                    7,
                    QStringLiteral("Воскресенский р-н"),
                    16,
                    QStringLiteral("13 лет (6 класс)"),
                    QJsonValue::Null};
        for (int n = 2; n <= 44; ++n)
            cells.append(1);
        return cells;
    }

    // The code-10 respondent's cells by variable name.
    static QList<std::pair<QString, QJsonValue>> SatisfactionCells()
    {
        // A selection of columns, compared by name and not by position. Options left unticked are
        // 0, also in questions 9 and 11, for which the file has no record at all. The numbers
        // follow the records in SatisfactionLines, for example q27_14 = 14 % 6 + 1 = 3.
        return {
            {"date", SerialDate(QDate(2026, 11, 5))},
            {"territory", 12},
            {"territory_name", "Ивановский р-н"},
            {"age_code", 1},
            {"age_name", "возраст не спрашивался"},
            {"q1_1", 4},
            {"q1_2", 7},
            {"q1_7", 1},
            {"q1_8", 1},
            {"q1_8_text", RankOther},
            {"q2", 1},
            {"q7", 6},
            {"q8_1", 1},
            {"q8_2", 0},
            {"q8_3", 1},
            {"q8_5", 0},
            {"q9_1", 0},
            {"q11_1", 0},
            {"q12_5", 1},
            {"q12_5_text", PairOther},
            {"q15_1", 1},
            {"q17_6", 1},
            {"q17_6_text", RelationsOther},
            {"q24_1", 0},
            {"q24_3", 1},
            {"q24_8_text", Difficulty},
            {"q27_1", 2},
            {"q27_6", 1},
            {"q27_14", 3},
            {"q30", 6},
            {"q31", 1},
            {"q31_7_text", Why},
            {"q33", 3},
            {"q33_3_text", Elsewhere},
        };
    }

    // Each expected row must have as many cells as the header; trailing blanks are written as null
    // there. The comparison is on JSON values, so a number stored as text in the workbook fails.
    void CompareSheet(const QJsonArray& rows, const QStringList& header, const QList<Cells>& respondents)
    {
        QCOMPARE(Strings(rows[0].toArray()), header);
        QCOMPARE(rows.size(), respondents.size() + 1);
        for (qsizetype r = 0; r < respondents.size(); ++r)
            for (qsizetype c = 0; c < header.size(); ++c)
                QVERIFY2(Padded(rows[r + 1].toArray(), header.size())[c] == respondents[r][c],
                         qPrintable(QStringLiteral("row %1, %2: %3")
                                        .arg(r + 1)
                                        .arg(header[c], QJsonDocument(rows[r + 1].toArray()).toJson())));
    }

    QString Output(const QString& name) const { return work_.path() + "/" + name; }

private slots:
    void initTestCase()
    {
        // The base class sets up the program and its forms first, and TakeTurn depends on them.
        ProgramTest::initTestCase();
        QVERIFY(work_.isValid());
        fixture_ = work_.path() + "/fixture";
        today_ = QDate::currentDate();
        for (const char* folder : {"pc1", "pc2"})
            QVERIFY(QDir().mkpath(fixture_ + "/" + folder));
        // The forms save into the current folder, so it is switched for each turn: parents to pc2,
        // pupils to pc1. It is put back afterwards also when a turn failed, since the loop is left
        // with break and not with return.
        const QString previous = QDir::currentPath();
        for (const Turn& turn : Turns) {
            QVERIFY(QDir::setCurrent(fixture_ + (turn.Category == 0 ? "/pc2" : "/pc1")));
            TakeTurn(turn);
            // A check that fails inside TakeTurn returns only from there. Without this question
            // the next turn would start on forms left half way.
            if (QTest::currentTestFailed())
                break;
        }
        QDir::setCurrent(previous);
        // The saved files might then carry two different dates while the tests expect one. A skip
        // here skips the whole class.
        if (QDate::currentDate() != today_)
            QSKIP("the fixture was made across midnight");
        // Shows that the names in Turns are what the forms produce before the files written by
        // hand are added to pc2.
        QCOMPARE(FilesIn(fixture_ + "/pc1"), QStringList({"14305512.dat", "14310050.dat"}));
        QCOMPARE(FilesIn(fixture_ + "/pc2"), QStringList{"39050745.dat"});
        WriteLines(fixture_ + "/pc2/satisfaction.dat", SatisfactionLines());
        WriteLines(fixture_ + "/pc2/warned.dat", WarnedLines());
        WriteLines(fixture_ + "/pc2/broken.dat", {"21.12.2026", "30", "15", "7", "1,9,1"});
    }

    void checkListsEveryProblemAndSums()
    {
        // Status 1 means that the work was done but some input was left out or faulty, 0 that no
        // input had an error, 2 that the command did not do its work. Warnings alone do not raise
        // the status.
        const Outcome all = Tool({"check", fixture_});
        QVERIFY2(all.Status == 1, qPrintable(Why_(all)));
        const QStringList lines = all.Out.split(u'\n');
        QVERIFY2(lines.contains(Shown("pc2/broken.dat") +
                                ":5: ошибка: У вопроса 1 (Вопрос 1.) нет варианта 9: вариантов у него 5."),
                 qPrintable(all.Out));
        QVERIFY2(std::any_of(
                     lines.begin(), lines.end(),
                     [&](const QString& l) { return l.startsWith(Shown("pc2/warned.dat") + ":6: предупреждение: "); }),
                 qPrintable(all.Out));
        // The exact line is left open here. It is enough that this file gets some warning, as the
        // totals below count two files with warnings: this one and warned.dat.
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& l) {
                                 return l.startsWith(Shown("pc2/satisfaction.dat") + ":") &&
                                        l.contains(u": предупреждение: ");
                             }),
                 qPrintable(all.Out));
        // The six files are three saved by the forms, satisfaction.dat, warned.dat and broken.dat.
        // Five are valid, two of those with warnings. Code 30 has four: both pupils, the warned
        // and the broken one.
        for (const char* line :
             {"Прочитано файлов: 6", "  годных: 5", "    из них с предупреждениями: 2", "  с ошибками: 1",
              "  10 «Удовлетворенность качеством дополнительного образования Родитель»: файлов 1, "
              "годных 1, с предупреждениями 1, с ошибками 0",
              "  28 «Социальный опыт 6кл Родитель»: файлов 1, годных 1, с предупреждениями 0, с "
              "ошибками 0",
              "  30 «Социальный опыт 6кл Обучающийся»: файлов 4, годных 3, с предупреждениями 1, с "
              "ошибками 1"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), qPrintable(QString::fromUtf8(line) + "\n" + all.Out));
        // Files the forms saved have no problem at all.
        const Outcome saved = Tool({"check", fixture_ + "/pc1", fixture_ + "/pc2/39050745.dat"});
        // Here no file has an error, so the status drops to 0, and the three names count the same
        // whether given as a folder or as a single file.
        QVERIFY2(saved.Status == 0, qPrintable(Why_(saved)));
        QVERIFY(saved.Out.startsWith(QStringLiteral("Прочитано файлов: 3\n  годных: 3\n")));
    }

    void exportWorkbook()
    {
        const QString workbook = Output("results.xlsx");
        const Outcome o = Tool({"export", fixture_, "-o", workbook});
        QVERIFY2(o.Status == 1, qPrintable(Why_(o))); // the broken file is left out
        QVERIFY2(o.Err.contains(Shown("pc2/broken.dat") + ":5: "), qPrintable(o.Err));
        const QJsonArray sheets = ReadBack(workbook).array();
        QStringList names;
        for (const QJsonValue& sheet : sheets) {
            names << sheet["name"].toString();
            // One frozen row on each sheet, so the header stays in view while scrolling.
            QCOMPARE(sheet["frozen"].toInt(), 1);
        }
        // The order other tests index into: the summary, then a data sheet and its variables sheet
        // for each code in ascending order, then the breakdowns and the quality sheet. So the data
        // of codes 10, 28 and 30 are sheets 1, 3 and 5, each followed by its variables.
        QCOMPARE(names, QStringList({"Сводка", "Анкета 10", "Переменные 10", "Анкета 28", "Переменные 28", "Анкета 30",
                                     "Переменные 30", "Разрезы 10", "Разрезы 28", "Разрезы 30", "Качество"}));

        // Rows follow the order of the files, folder by folder: the two pupils from pc1, then
        // warned.dat from pc2. The broken file leaves no row.
        CompareSheet(sheets[5]["rows"].toArray(), Header(30),
                     {Respondent(Turns[0], "pc1"), Respondent(Turns[1], "pc1"), Warned()});
        CompareSheet(sheets[3]["rows"].toArray(), Header(28), {Respondent(Turns[2], "pc2")});

        const QJsonArray satisfaction = sheets[1]["rows"].toArray();
        QCOMPARE(satisfaction.size(), 2);
        const QStringList header = Strings(satisfaction[0].toArray());
        const QJsonArray cells = Padded(satisfaction[1].toArray(), header.size());
        QCOMPARE(cells[0].toString(), Shown("pc2/satisfaction.dat"));
        // The column is found through the sheet's own header. The comparison of JSON values tells
        // a number from a text, so 4 must not arrive as "4".
        for (const auto& [name, value] : SatisfactionCells()) {
            const qsizetype column = header.indexOf(name);
            QVERIFY2(column >= 0, qPrintable(name));
            QVERIFY2(cells[column] == value,
                     qPrintable(name + ": " + QJsonDocument(QJsonArray{cells[column]}).toJson()));
        }
        // The follow-up "Почему?" is a text beside the choice, not a choice of its own.
        QVERIFY(!header.contains("q31_7"));

        // The variables explained: each with its question and option, each value with its meaning.
        auto explained = [](const QJsonArray& rows, const QString& variable) {
            // Returns the variable's own row first and then one {code, meaning} pair for each
            // following row whose first cell is blank. For q1 that makes six entries: the variable
            // and five answers.
            QList<QStringList> found;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (rows[i].toArray().first().toString() != variable)
                    continue;
                found << Strings(rows[i].toArray());
                for (qsizetype k = i + 1; k < rows.size() && rows[k].toArray().first().isNull(); ++k)
                    found << Strings(rows[k].toArray()).mid(2);
            }
            return found;
        };
        const QList<QStringList> q1 = explained(sheets[6]["rows"].toArray(), "q1");
        QCOMPARE(q1.size(), 6);
        QVERIFY2(q1[0][1].startsWith(QStringLiteral("Вопрос 1. ")), qPrintable(q1[0][1]));
        QCOMPARE(q1.mid(1), QList<QStringList>({{"1", "Да"},
                                                {"2", "Скорее да, чем нет"},
                                                {"3", "В зависимости от ситуации"},
                                                {"4", "Скорее нет, чем да"},
                                                {"5", "Нет"}}));
        // Entry 0 is the variable itself, so mid(1) leaves the codes with their meanings.
        const QList<QStringList> q33 = explained(sheets[2]["rows"].toArray(), "q33");
        QCOMPARE(q33.mid(1),
                 QList<QStringList>({{"1", "во Дворце"}, {"2", "в Центре"}, {"3", "в другом УДО (указать)"}}));
        // Variable q9_1 belongs to the question printed as "Вопрос 8б.". The label must hold both
        // the question and the option, because a column of zeros and ones explains neither.
        const QList<QStringList> q9_1 = explained(sheets[2]["rows"].toArray(), "q9_1");
        QVERIFY2(q9_1[0][1].contains(QStringLiteral("Вопрос 8б.")) && q9_1[0][1].contains(QStringLiteral("не нужно")),
                 qPrintable(q9_1[0][1]));
        QCOMPARE(q9_1.mid(1), QList<QStringList>({{"0", "не отмечено"}, {"1", "отмечено"}}));
        const QList<QStringList> q27_1 = explained(sheets[2]["rows"].toArray(), "q27_1");
        QCOMPARE(q27_1.value(1), QStringList({"1", "очень важно"}));
        QCOMPARE(q27_1.value(6), QStringList({"6", "затрудняюсь ответить"}));

        // Row 0 is the header and rows 1 to 3 are codes 10, 28 and 30. Code 30 counts 3
        // respondents, since the broken fourth file is not in the data; it must be named elsewhere
        // on the sheet instead.
        const QJsonArray summary = sheets[0]["rows"].toArray();
        QCOMPARE(Strings(summary[3].toArray()), QStringList({"30", "Социальный опыт 6кл Обучающийся", "3"}));
        QVERIFY2(QJsonDocument(summary).toJson().contains(Shown("pc2/broken.dat").toUtf8()), "broken file not listed");
    }

    void exportCsv()
    {
        // One output name stands for a set: the code goes in before the extension, and each
        // questionnaire gets its CSV, an SPSS syntax and an R script. There is no --force, so
        // these files must not exist yet.
        const Outcome o = Tool({"export", fixture_, "-o", Output("results.csv")});
        QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        QCOMPARE(FilesIn(work_.path()).filter(QStringLiteral("results-")),
                 QStringList({"results-10.R", "results-10.csv", "results-10.sps", "results-28.R", "results-28.csv",
                              "results-28.sps", "results-30.R", "results-30.csv", "results-30.sps"}));
        const QString today = today_.toString(QStringLiteral("dd.MM.yyyy"));
        const QJsonObject students = ReadBack(Output("results-30.csv")).object();
        // The byte order mark lets spreadsheets recognise the file as UTF-8 and show the Cyrillic
        // correctly.
        QVERIFY(students["bom"].toBool());
        const QJsonArray rows = students["rows"].toArray();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(Strings(rows[0].toArray()), Header(30));
        QCOMPARE(Strings(rows[1].toArray()), AsCsv(Respondent(Turns[0], "pc1"), today));
        QCOMPARE(Strings(rows[2].toArray()), AsCsv(Respondent(Turns[1], "pc1"), today));
        QCOMPARE(Strings(rows[3].toArray()), AsCsv(Warned(), QStringLiteral("10.12.2026")));
        const QJsonArray parents = ReadBack(Output("results-28.csv")).object()["rows"].toArray();
        QCOMPARE(Strings(parents[1].toArray()), AsCsv(Respondent(Turns[2], "pc2"), today));

        // Free texts are quoted with their quotes doubled; the separator of Russian spreadsheets is quoted too.
        const QByteArray parentsBytes = ReadBytes(Output("results-28.csv"));
        // Tests the raw bytes, because a CSV reader would hide how the field was quoted. The
        // expected end also fixes CRLF as the line break after the last row.
        QVERIFY(parentsBytes.endsWith(
            QStringLiteral(",1,\"Анкета удобная, спасибо; вопрос \"\"про дружбу\"\" — самый важный\"\r\n").toUtf8()));
        const QByteArray satisfactionBytes = ReadBytes(Output("results-10.csv"));
        // The first two fields need quotes because of the comma, the semicolon or the quotes in
        // them. The last two must come without, which the commas and the line break around them in
        // the search text prove.
        for (const char* field : {",\"педагог \"\"горит\"\" своим делом; ребёнку нравится, он доволен\",",
                                  ",\"да, далеко ездить\",", ",в Доме детского творчества №2\r\n", ",по-разному,"})
            QVERIFY2(satisfactionBytes.contains(field), field);
        const QJsonArray satisfaction = ReadBack(Output("results-10.csv")).object()["rows"].toArray();
        const QStringList header = Strings(satisfaction[0].toArray());
        const QStringList fields = Strings(satisfaction[1].toArray());
        // The date is left out here because the workbook holds it as a serial number and the CSV
        // as text. It is compared on its own after the loop.
        for (const auto& [name, value] : SatisfactionCells())
            if (name != "date")
                QCOMPARE(fields.value(header.indexOf(name)),
                         value.isDouble() ? QString::number(value.toInteger()) : value.toString());
        QCOMPARE(fields.value(header.indexOf("date")), QStringLiteral("05.11.2026"));
    }

    // A folder named in code page 1251 (an archive from Windows unpacked on Linux) and a file name with a control
    // character: every output is UTF-8 and shows the names alike, each byte that makes no character and each
    // control character as U+FFFD.
    void namesThatAreNotText()
    {
        QTemporaryDir root;
        // The name is built as raw bytes and passed through std::filesystem, since a QString
        // cannot hold bytes that are not valid text. The escape \xEA ends at the hyphen because
        // that is no hexadecimal digit.
        const std::string folder = root.path().toStdString() + "/names/\xCF\xEA-5"; // "Пк-5" in code page 1251
        std::filesystem::create_directories(std::filesystem::path(folder));
        // \x1B[2J is the terminal sequence that clears the screen. Printed as it is, it would act
        // on the terminal of whoever runs check.
        std::filesystem::copy_file((fixture_ + "/pc2/satisfaction.dat").toStdString(),
                                   std::filesystem::path(folder + "/a\x1B[2Jb.dat"));
        // One replacement sign for each byte that makes no character, so two for "Пк", and one for
        // the escape character. The rest of the sequence, "[2J", is ordinary text and stays.
        const QString shown = root.path() + QStringLiteral("/names/\uFFFD\uFFFD-5/a\uFFFD[2Jb.dat");

        // The only file here is a copy of satisfaction.dat, valid with a warning, so each of the
        // four commands ends with status 0.
        const Outcome checked = Tool({"check", root.path() + "/names"});
        QVERIFY2(checked.Status == 0, qPrintable(Why_(checked)));
        QVERIFY(IsUtf8(checked.OutBytes) && IsUtf8(checked.ErrBytes));
        QVERIFY2(checked.Out.contains(shown + ":"), qPrintable(checked.Out));

        const Outcome workbook = Tool({"export", root.path() + "/names", "-o", root.path() + "/out.xlsx"});
        QVERIFY2(workbook.Status == 0, qPrintable(Why_(workbook)));
        QVERIFY(IsUtf8(workbook.OutBytes) && IsUtf8(workbook.ErrBytes));
        const QJsonArray sheets = ReadBack(root.path() + "/out.xlsx").array();
        QVERIFY2(!sheets.isEmpty(), "the workbook is not valid XML in UTF-8");
        // Sheet 1 is the data sheet of the only questionnaire; row 1 is its respondent and cell 0
        // the file name.
        QCOMPARE(sheets[1]["rows"][1][0].toString(), shown);

        const Outcome csv = Tool({"export", root.path() + "/names", "-o", root.path() + "/out.csv"});
        QVERIFY2(csv.Status == 0, qPrintable(Why_(csv)));
        QVERIFY(IsUtf8(ReadBytes(root.path() + "/out-10.csv")) && IsUtf8(ReadBytes(root.path() + "/out-10.sps")));
        QCOMPARE(ReadBack(root.path() + "/out-10.csv")["rows"][1][0].toString(), shown);

        const Outcome report = Tool({"report", root.path() + "/names", "-o", root.path() + "/out.html"});
        QVERIFY2(report.Status == 0, qPrintable(Why_(report)));
        QVERIFY(IsUtf8(ReadBytes(root.path() + "/out.html")));
    }

    // The workbook with --labels, as openpyxl reads it (Python's own readers where it is not installed): each coded
    // cell holds the text the variables sheet gives its code, every other cell is as without it; every data sheet has
    // a filter over its header row and its respondents.
    void exportWorkbookWithLabels()
    {
        // The same export twice, once with codes and once with texts. --force lets both replace
        // files that another test may have made; labels.xlsx stays behind and serves
        // rScriptReadsEveryVariable.
        for (const char* name : {"codes.xlsx", "labels.xlsx"}) {
            QStringList args{"export", fixture_, "-o", Output(name), "--force"};
            if (QByteArray(name) == "labels.xlsx")
                args << "--labels";
            const Outcome o = Tool(args);
            QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        }
        const QJsonArray codes = ReadBack(Output("codes.xlsx")).array();
        const QJsonArray labels = ReadBack(Output("labels.xlsx"), true).array();
        QCOMPARE(labels.size(), codes.size());
        qInfo("labels.xlsx read by %s", qPrintable(labels[0]["reader"].toString()));
        int dataSheets = 0, labelled = 0;
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const QString name = codes[i]["name"].toString();
            QCOMPARE(labels[i]["name"].toString(), name);
            // The space after "Анкета" belongs to the prefix of data sheets. The summary,
            // variables, breakdown and quality sheets must have no filter in either workbook.
            if (!name.startsWith(QStringLiteral("Анкета "))) {
                QVERIFY2(labels[i]["filter"].isNull() && codes[i]["filter"].isNull(), qPrintable(name));
                continue;
            }
            ++dataSheets;
            const QJsonArray plain = codes[i]["rows"].toArray(), texts = labels[i]["rows"].toArray();
            const QStringList header = Strings(plain[0].toArray());
            // The filter spans the header and every respondent. For code 30 with 50 columns and a
            // header plus three rows that is "A1:AX4".
            const QString range = QStringLiteral("A1:%1%2").arg(ColumnLetters(header.size())).arg(plain.size());
            QCOMPARE(codes[i]["filter"].toString(), range);
            QCOMPARE(labels[i]["filter"].toString(), range);
            QCOMPARE(texts.size(), plain.size());
            // The variables sheet stands right after its data sheet, hence i + 1. The meanings are
            // taken from the workbook with codes and then looked for in the cells of the other.
            const auto meanings = ValueLabels(codes[i + 1]["rows"].toArray());
            for (qsizetype r = 0; r < plain.size(); ++r) {
                const QJsonArray row = Padded(plain[r].toArray(), header.size());
                const QJsonArray got = Padded(texts[r].toArray(), header.size());
                for (qsizetype c = 0; c < header.size(); ++c) {
                    QJsonValue expected = row[c];
                    const auto variable = meanings.find(header[c]);
                    // Only a number in a variable with value labels is replaced. The header, typed
                    // texts, blanks and numbers without a meaning, such as the date, must be the
                    // same in both workbooks. A code that the variables sheet does not explain
                    // fails the test.
                    if (r > 0 && expected.isDouble() && variable != meanings.end()) {
                        const auto meaning = variable->second.find(expected.toInteger());
                        QVERIFY2(meaning != variable->second.end(), qPrintable(name + " " + header[c]));
                        expected = meaning->second;
                        ++labelled;
                    }
                    QVERIFY2(got[c] == expected, qPrintable(QStringLiteral("%1 row %2, %3: %4")
                                                                .arg(name)
                                                                .arg(r)
                                                                .arg(header[c], QJsonDocument(got).toJson())));
                }
            }
        }
        QCOMPARE(dataSheets, 3);
        // Guards against a comparison that replaced nothing. The three pupils alone have 44 + 44 +
        // 43 = 131 answered statements.
        QVERIFY(labelled > 100);
    }

    // With --missing-codes a blank answer says why it is blank: -1 no answer, -2 two choices ticked (the warned
    // file's first statement); typed texts stay blank and every other field is as without it.
    void exportMissingCodes()
    {
        // The same data exported without and with the option into a folder of its own, then
        // compared field by field.
        const QString folder = Output("missing");
        QVERIFY(QDir().mkpath(folder));
        for (const char* name : {"plain.csv", "codes.csv"}) {
            QStringList args{"export", fixture_, "-o", folder + "/" + name, "--force"};
            if (QByteArray(name) == "codes.csv")
                args << "--missing-codes";
            const Outcome o = Tool(args);
            QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        }
        std::map<QString, int> counts;
        for (const int code : {10, 28, 30}) {
            const QJsonArray plain =
                ReadBack(QStringLiteral("%1/plain-%2.csv").arg(folder).arg(code))["rows"].toArray();
            const QJsonArray coded =
                ReadBack(QStringLiteral("%1/codes-%2.csv").arg(folder).arg(code))["rows"].toArray();
            QCOMPARE(coded.size(), plain.size());
            const QStringList header = Strings(plain[0].toArray());
            for (qsizetype r = 1; r < plain.size(); ++r) {
                const QStringList was = Strings(plain[r].toArray()), now = Strings(coded[r].toArray());
                QCOMPARE(now.size(), was.size());
                for (qsizetype c = 0; c < was.size(); ++c) {
                    const QString where = QStringLiteral("%1 row %2 %3: %4").arg(code).arg(r).arg(header[c], now[c]);
                    // A field that had a value keeps it, and a typed text column stays blank even
                    // when empty: a code there would look like something the respondent wrote.
                    if (!was[c].isEmpty() || header[c].endsWith(QStringLiteral("_text"))) {
                        QVERIFY2(now[c] == was[c], qPrintable(where));
                        continue;
                    }
                    QVERIFY2(now[c] == "-1" || now[c] == "-2", qPrintable(where));
                    ++counts[now[c]];
                }
            }
        }
        // Only statement 1 of warned.dat has two ticks, so -2 appears exactly once over the three
        // questionnaires.
        QCOMPARE(counts["-2"], 1);
        const QJsonArray pupils = ReadBack(folder + "/codes-30.csv")["rows"].toArray();
        // Row 3 is the warned file, after the header and the two pupils from pc1.
        QCOMPARE(Strings(pupils[3].toArray()).value(Header(30).indexOf("q1")), QStringLiteral("-2"));

        // The workbook's variables sheet explains the codes; with --labels the cell says it in words.
        const Outcome o = Tool({"export", fixture_, "-o", folder + "/labels.xlsx", "--labels", "--missing-codes"});
        // Both options together: a coded cell then holds the words for the reason in place of -2,
        // while the variables sheet still lists the numbers -1 and -2 with their meanings.
        QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        const QJsonArray sheets = ReadBack(folder + "/labels.xlsx", true).array();
        QCOMPARE(sheets[5]["name"].toString(), QStringLiteral("Анкета 30"));
        const QJsonArray warned = Padded(sheets[5]["rows"].toArray()[3].toArray(), Header(30).size());
        QCOMPARE(warned[Header(30).indexOf("q1")].toString(),
                 QStringLiteral("неоднозначно: отмечено несколько вариантов"));
        QCOMPARE(warned[Header(30).indexOf("q2")].toString(), QStringLiteral("Да"));
        const auto meanings = ValueLabels(sheets[6]["rows"].toArray());
        QCOMPARE(meanings.at("q1").at(-1), QStringLiteral("нет ответа: вопрос не задан или пропущен"));
        QCOMPARE(meanings.at("q1").at(-2), QStringLiteral("неоднозначно: отмечено несколько вариантов"));
        // The territory comes from the file's header and is not an answer, so it gets no code for
        // a missing one.
        QVERIFY(!meanings.at("territory").contains(-1));

        // No valid file leaves a single choice without its answer; a table row without one gives -1 all the same.
        const survey::Table table = survey::MakeTable(30, *FindQuestionnaire(30));
        // A row without any answers, built by hand: each number slot is set to NotGiven. CellOf is
        // then asked three times with different options: the default leaves the cell empty, the
        // second flag alone gives the number -1, and both flags give the words.
        survey::Row row;
        row.Numbers.assign(static_cast<std::size_t>(table.NumberSlots), survey::NotGiven);
        // Works because the variables stand in the table in the order of the export's header, so a
        // position in Header(30) is also an index into Variables.
        const survey::Variable& q1 = table.Variables[static_cast<std::size_t>(Header(30).indexOf("q1"))];
        QCOMPARE(survey::CellOf(row, q1).Type, survey::Cell::Empty);
        const survey::Cell code = survey::CellOf(row, q1, {false, true});
        QVERIFY(code.Type == survey::Cell::Number && code.Value == -1);
        QCOMPARE(survey::CellOf(row, q1, {true, true}).Utf8, "нет ответа: вопрос не задан или пропущен");
    }

    // Base R runs each questionnaire's script as the export wrote it (codes, codes of the missing answers, the
    // options' texts): every column is read, carries its variable's label from the variables sheet, and its values
    // are the workbook's with --labels, coded variables as factors, a missing answer as NA.
    void rScriptReadsEveryVariable_data()
    {
        QTest::addColumn<QStringList>("options");
        // The row names also name the output folders, with hyphens for spaces, so the three
        // exports do not overwrite each other.
        QTest::newRow("codes") << QStringList{};
        QTest::newRow("missing codes") << QStringList{"--missing-codes"};
        QTest::newRow("labels") << QStringList{"--labels", "--missing-codes"};
    }
    void rScriptReadsEveryVariable()
    {
        QFETCH(QStringList, options);
        const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
        // Without R the test is skipped on a developer's machine. With ANKETA_NO_SKIP set, as a
        // machine that must run everything would have it, the absence is a failure.
        if (rscript.isEmpty()) {
            if (qEnvironmentVariableIsSet("ANKETA_NO_SKIP"))
                QFAIL("Rscript is missing (Debian: r-base-core)");
            QSKIP("Rscript is not installed (Debian: r-base-core)");
        }
        // The workbook is normally there from exportWorkbookWithLabels. Making it here when it is
        // not lets this test run on its own.
        if (!QFile::exists(Output("labels.xlsx"))) {
            const Outcome o = Tool({"export", fixture_, "-o", Output("labels.xlsx"), "--labels", "--force"});
            QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        }
        // The workbook with texts is the reference for all three variants: R is to show the same
        // meanings whether its CSV held codes or texts. It was exported without --missing-codes,
        // so a missing answer is a null cell here and NA in R.
        const QJsonArray sheets = ReadBack(Output("labels.xlsx")).array();
        const QString folder =
            Output(QStringLiteral("r-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY(QDir().mkpath(folder));
        const Outcome exported =
            Tool(QStringList{"export", fixture_, "-o", folder + "/results.csv", "--force"} << options);
        QVERIFY2(exported.Status == 1, qPrintable(Why_(exported)));
        // The driver prints one line per variable: name, class, label and values, parted by the
        // control characters 036 and 037 (0x1E and 0x1F), which do not occur in the texts. A
        // missing value is written as \001NA, so that a typed "NA" would still be told apart. The
        // doubled backslashes leave the escapes for R to read.
        WriteBytes(folder + "/driver.R",
                   "code <- commandArgs(trailingOnly = TRUE)[1]\n"
                   "source(paste0(\"results-\", code, \".R\"), encoding = \"UTF-8\")\n"
                   "out <- character(0)\n"
                   "for (n in names(results)) {\n"
                   "  x <- results[[n]]\n"
                   "  v <- ifelse(is.na(x), \"\\001NA\", as.character(x))\n"
                   "  out <- c(out, paste(n, class(x)[1], attr(x, \"label\"), paste(v, collapse = \"\\037\"),"
                   " sep = \"\\036\"))\n"
                   "}\n"
                   "writeLines(enc2utf8(out), paste0(\"r-\", code, \".txt\"), useBytes = TRUE)\n");
        int questionnaires = 0;
        // Steps over the pairs of data and variables sheet that start after the summary, and
        // counts them. The first sheet not named "Анкета ..." ends the loop.
        for (qsizetype s = 1; s < sheets.size(); s += 2, ++questionnaires) {
            if (!sheets[s]["name"].toString().startsWith(QStringLiteral("Анкета ")))
                break; // the breakdowns follow the data
            const QString code = sheets[s]["name"].toString().section(u' ', 1);
            // A fixed UTF-8 locale makes R read and write Cyrillic the same on every machine and
            // keeps its messages in English, so the search for "Warning" works.
            const Outcome o = Run(QStringLiteral("env"), {"LC_ALL=C.UTF-8", rscript, "driver.R", code}, folder);
            QVERIFY2(o.Status == 0 && !o.Err.contains(QStringLiteral("Warning")), qPrintable(Why_(o)));
            const QStringList lines =
                QString::fromUtf8(ReadBytes(folder + "/r-" + code + ".txt")).split(u'\n', Qt::SkipEmptyParts);
            const QJsonArray rows = sheets[s]["rows"].toArray();
            const QStringList header = Strings(rows[0].toArray());
            const auto labels = VariableLabels(sheets[s + 1]["rows"].toArray());
            const auto meanings = ValueLabels(sheets[s + 1]["rows"].toArray());
            QCOMPARE(lines.size(), header.size());
            for (qsizetype c = 0; c < header.size(); ++c) {
                const QStringList column = lines[c].split(QChar(0x1e));
                const QString& name = header[c];
                QCOMPARE(column.value(0), name);
                QCOMPARE(column.value(2), labels.at(name));
                const QString kind = column.value(1);
                // A date column must be a Date, a variable with value labels a factor, typed texts
                // and the descriptive columns without codes character, and the remaining numbers
                // integer. For labelled variables both "ordered" and "factor" are accepted, since
                // the workbook does not say which is a scale; the last check of the test covers
                // that for q1.
                const QString expectedKind = name == "date"            ? "Date"
                                             : meanings.contains(name) ? (kind == "ordered" ? "ordered" : "factor")
                                             : name.endsWith("_text") || !name.contains(QRegularExpression("^q\\d"))
                                                 ? "character"
                                                 : "integer";
                QVERIFY2(kind == expectedKind, qPrintable(code + " " + name + ": " + kind));
                const QStringList values = column.value(3).split(QChar(0x1f));
                QCOMPARE(values.size(), rows.size() - 1);
                for (qsizetype r = 1; r < rows.size(); ++r) {
                    const QJsonValue cell = Padded(rows[r].toArray(), header.size())[c];
                    // A null cell becomes the driver's mark for NA, the serial date is turned back
                    // into the ISO form that R prints, and numbers and texts are compared as text.
                    const QString expected = cell.isNull() ? QStringLiteral("\001NA")
                                             : name == "date"
                                                 ? QDate(1899, 12, 30).addDays(cell.toInteger()).toString(Qt::ISODate)
                                             : cell.isDouble() ? QString::number(cell.toInteger())
                                                               : cell.toString();
                    QVERIFY2(values[r - 1] == expected, qPrintable(QStringLiteral("%1 row %2 %3: %4, expected %5")
                                                                       .arg(code)
                                                                       .arg(r)
                                                                       .arg(name, values[r - 1], expected)));
                }
            }
        }
        // Shows that the loop met codes 10, 28 and 30 and did not end early at a sheet it did not
        // expect.
        QCOMPARE(questionnaires, 3);
        // The scales are ordered factors: the pupils' statements.
        QVERIFY(QString::fromUtf8(ReadBytes(folder + "/r-30.txt")).contains(QStringLiteral("q1\x1eordered\x1e")));
    }

    // Typed texts that a spreadsheet would take for formulas: the workbook holds them as texts, the CSV with the
    // apostrophe that keeps a spreadsheet from evaluating them, and the SPSS syntax and the R script take exactly
    // that apostrophe off again: both read every text as typed, an apostrophe later in a text untouched.
    void respondentTextsNeverBecomeFormulas()
    {
        // One typed record: where it stands in the file, what was typed, and whether the CSV has
        // to protect it. Texts starting with =, +, -, @, a tab or an apostrophe are guarded in the
        // cases below; an apostrophe later in a text is not a reason.
        struct Typed {
            QString Prefix; // the row of the file that holds the text
            QString Text;
            bool Guarded; // written to the CSV with an apostrophe in front
        };
        // Two respondents, in the order the tables list them; the first file's name starts as a formula would.
        const QList<std::pair<QString, QList<Typed>>> respondents{
            {"=второй.dat",
             {{"1,8,", "О'Коннор", false},
              {"12,5,", "''дважды", true},
              {"17,6,", "-", true},
              {"24,8,", "д'Артаньян'", false},
              {"31,7,", "'", true},
              {"33,3,", "в «Доме» 'творчества'", false}}},
            {"typed.dat",
             {{"1,8,", "=1+1", true},
              {"12,5,", "+7 912 000-00-00", true},
              {"17,6,", "-по-разному", true},
              {"24,8,", "@SUM(A1)", true},
              {"31,7,", "\t=HYPERLINK(\"http://example.com\")", true},
              {"33,3,", "'в кавычках'", true}}},
        };
        // Column names are derived from the first respondent's prefixes: "1,8," gives q1_8_text.
        // Both respondents must therefore list the same six prefixes in the same order.
        QStringList variables{"file"}; // file q1_8_text ...
        for (const Typed& t : respondents[0].second) {
            const QStringList parts = t.Prefix.split(u',');
            variables << QStringLiteral("q%1_%2_text").arg(parts[0], parts[1]);
        }
        QList<QStringList> typedRows, csvRows; // file and texts of each respondent, as typed and as the CSV has them
        QTemporaryDir folder;
        for (const auto& [file, texts] : respondents) {
            QStringList lines = SatisfactionLines();
            typedRows << QStringList{file};
            // File names are text from outside as well, so the one that starts with "=" gets its
            // apostrophe in the CSV too.
            csvRows << QStringList{file.startsWith(u'=') ? "'" + file : file};
            for (const Typed& t : texts) {
                // indexOf with an expression matches the whole line, so "1,8," does not also hit
                // "31,8,...". The record is replaced where it stands and the rest of the file
                // remains valid.
                const qsizetype at = lines.indexOf(QRegularExpression(QRegularExpression::escape(t.Prefix) + ".*"));
                QVERIFY(at >= 0);
                lines[at] = t.Prefix + t.Text;
                typedRows.back() << t.Text;
                csvRows.back() << (t.Guarded ? "'" + t.Text : t.Text);
            }
            WriteLines(folder.path() + "/" + file, lines);
        }
        // Relative names, with the tool run in the folder. An absolute path would put a slash in
        // front and the file column would no longer start with "=".
        const QStringList files{respondents[0].first, respondents[1].first};
        // The texts of `variables` in each record after the header one of a CSV text.
        auto columns = [&](const std::vector<std::vector<std::string>>& records) {
            // Picks the wanted columns by name from records whose first one is the header. A
            // column that is absent or a record that is too short yields the mark "\001none", so
            // the comparison fails there visibly instead of treating it as an empty text.
            QList<QStringList> got;
            if (records.empty())
                return got;
            QStringList header;
            for (const std::string& name : records.front())
                header << QString::fromStdString(name);
            for (auto record = records.begin() + 1; record != records.end(); ++record) {
                got.append(QStringList{});
                for (const QString& name : variables) {
                    const qsizetype c = header.indexOf(name);
                    got.back() << (c >= 0 && std::size_t(c) < record->size()
                                       ? QString::fromStdString((*record)[std::size_t(c)])
                                       : QStringLiteral("\001none"));
                }
            }
            return got;
        };

        const Outcome workbook = Tool(QStringList{"export"} << files << "-o"
                                                            << "out.xlsx",
                                      folder.path());
        QVERIFY2(workbook.Status == 0, qPrintable(Why_(workbook)));
        const QJsonArray sheets = ReadBack(folder.path() + "/out.xlsx").array();
        QVERIFY(!sheets.isEmpty());
        // The -1 default makes the check fail also when the script reports no count at all, so an
        // absent value does not pass for zero formulas.
        for (const QJsonValue& sheet : sheets)
            QCOMPARE(sheet["formulas"].toInt(-1), 0);
        const QStringList header = Strings(sheets[1]["rows"][0].toArray());
        for (qsizetype r = 0; r < typedRows.size(); ++r) {
            const QJsonArray cells = Padded(sheets[1]["rows"][r + 1].toArray(), header.size());
            for (qsizetype i = 0; i < variables.size(); ++i)
                QCOMPARE(cells[header.indexOf(variables[i])].toString(), typedRows[r][i]);
        }
        bool noted = false;
        // Looks in the row of q1_8_text on the variables sheet for a note in its fourth cell that
        // names both the apostrophe and the two scripts that take it off again.
        for (const QJsonValue& row : sheets[2]["rows"].toArray())
            noted = noted || (row[0].toString() == variables[1] &&
                              row[3].toString().contains(QStringLiteral("записан с апострофом (') впереди")) &&
                              row[3].toString().contains(QStringLiteral("читают синтаксис SPSS и сценарий R")));
        QVERIFY2(noted, "the variables sheet does not say how the CSV writes such texts and how the syntax reads them");

        const Outcome csv = Tool(QStringList{"export"} << files << "-o"
                                                       << "out.csv",
                                 folder.path());
        QVERIFY2(csv.Status == 0, qPrintable(Why_(csv)));
        QCOMPARE(columns(survey::ParseCsv(ReadBytes(folder.path() + "/out-10.csv").toStdString())), csvRows);

        // PSPP runs the syntax as written and lists the texts.
        if (QStringLiteral(PSPP).isEmpty()) {
            // Unlike in the other PSPP test, absence is only logged here, because the check with R
            // below can still run. ANKETA_NO_SKIP turns it into a failure.
            if (qEnvironmentVariableIsSet("ANKETA_NO_SKIP"))
                QFAIL("PSPP is missing (Debian: pspp)");
            qWarning("PSPP is not installed (Debian: pspp): the syntax is not run");
        } else {
            // INSERT runs the exported syntax as a user would, which reads its own CSV by a
            // relative name, so PSPP is started in that folder.
            WriteBytes(folder.path() + "/job.sps",
                       ("INSERT FILE='out-10.sps'.\nLIST VARIABLES=" + variables.join(u' ') + ".\n").toUtf8());
            const Outcome o =
                Run(QStringLiteral(PSPP), {"-O", "format=csv", "-o", "pspp.csv", "job.sps"}, folder.path());
            QVERIFY2(o.Status == 0, qPrintable(Why_(o)));
            const QByteArray printed = ReadBytes(folder.path() + "/pspp.csv");
            // Without the first letter both "Error" and "error" are found. PSPP can end with
            // status 0 and still have printed a warning.
            QVERIFY2(!printed.contains("rror") && !printed.contains("arning"), printed.constData());
            auto records = survey::ParseCsv(printed.toStdString());
            // PSPP prints a title and other tables before the listing. The record that starts with
            // "file" is the listing's header, and everything before it is cut off so that
            // `columns` finds its names.
            const auto listed = std::find_if(records.begin(), records.end(), [&](const std::vector<std::string>& r) {
                return !r.empty() && r.front() == "file";
            });
            QVERIFY2(listed != records.end(), printed.constData());
            records.erase(records.begin(), listed);
            // Compared with the texts as typed and not with the CSV form: exactly one leading
            // apostrophe is gone, so "''дважды" is back with its two.
            QCOMPARE(columns(records), typedRows);
        }

        // Base R sources the script and writes the columns back as CSV.
        const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
        if (rscript.isEmpty()) {
            if (qEnvironmentVariableIsSet("ANKETA_NO_SKIP"))
                QFAIL("Rscript is missing (Debian: r-base-core)");
            // The checks of the workbook, the CSV and PSPP are already done at this point; the
            // skip concerns only the R script.
            QSKIP("Rscript is not installed (Debian: r-base-core): the R script is not run");
        }
        WriteBytes(folder.path() + "/driver.R", "source(\"out-10.R\", encoding = \"UTF-8\")\n"
                                                "write.csv(results[c(\"" +
                                                    variables.join(QStringLiteral("\", \"")).toUtf8() +
                                                    "\")], \"r.csv\", row.names = FALSE, fileEncoding = \"UTF-8\")\n");
        const Outcome o = Run(QStringLiteral("env"), {"LC_ALL=C.UTF-8", rscript, "driver.R"}, folder.path());
        QVERIFY2(o.Status == 0 && !o.Err.contains(QStringLiteral("Warning")), qPrintable(Why_(o)));
        // R's own file goes through the same parser and must give the typed texts too. The
        // script's result has no added apostrophe, so the comparison is again with `typedRows`.
        QCOMPARE(columns(survey::ParseCsv(ReadBytes(folder.path() + "/r.csv").toStdString())), typedRows);
    }

    // PSPP runs each syntax file, reading its CSV: the labels, levels and frequencies it prints are the fixture's.
    void spssSyntaxThroughPspp_data()
    {
        // Each expected string must equal a complete line of PSPP's output. In the dictionary
        // lines the number after the name is the variable's position in the table: q1 is 7th,
        // after six descriptive columns.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QStringList>("expected"); // lines of PSPP's CSV output
        QTest::addColumn<QStringList>("options");  // of the export
        // Three pupils, one of them without an answer to statement 1. So each of the two answers
        // given is 33.3% of all and 50.0% of the valid ones, and row 4 (factor 3) and row 2
        // (factor 1) are the ones chosen.
        QTest::newRow("pupils (30)") << 30 << "FREQUENCIES /VARIABLES=q1 territory age_code."
                                     << QStringList{
                                            "q1,7,Вопрос 1. Я имею хорошие и прочные знания по всем предметам,Ordinal,"
                                            "Input,8,Right,F2.0,F2.0",
                                            "territory,3,Территория (номер),Nominal,Input,8,Right,F2.0,F2.0",
                                            ",5,Нет",
                                            "Valid,\"Скорее да, чем нет\",1,33.3%,50.0%,50.0%",
                                            ",\"Скорее нет, чем да\",1,33.3%,50.0%,100.0%",
                                            "Missing,.,1,33.3%,,",
                                            "Valid,Воскресенский р-н,2,66.7%,66.7%,66.7%",
                                            ",ОЦТТ,1,33.3%,33.3%,100.0%",
                                            "Valid,12 лет (6 класс),1,33.3%,33.3%,33.3%",
                                            ",13 лет (6 класс),1,33.3%,33.3%,66.7%",
                                            ",другой возраст (6 класс),1,33.3%,33.3%,100.0%",
                                        }
                                     << QStringList{};
        // The declared width of the string variable is the length of this text in UTF-8 bytes, not
        // in characters, hence toUtf8().size() below. The 52 next to the name is the column's
        // position: 6 + 44 + 2.
        const QString remarks = QString::fromUtf16(ParentRemarks);
        QTest::newRow("parents (28)")
            << 28 << "LIST /VARIABLES=file date q45_1 q45_1_text."
            << QStringList{
                   QStringLiteral("q45_1_text,52,Комментарий: (текст) — Замечания и предложения,Nominal,Input,32,Left,"
                                  "A%1,A%1")
                       .arg(remarks.toUtf8().size()),
                   "Комментарий: — Замечания и предложения,0,не отмечено",
                   Shown("pc2/39050745.dat") + "," + today_.toString(QStringLiteral("dd.MM.yyyy")) + ",1,\"" +
                       QString(remarks).replace("\"", "\"\"") + "\"",
               }
            << QStringList{};
        // The listing's line shows rank 4 for q1_1, 3 for the 14th row of question 27, and choices
        // 1 and 3. The labels carry the printed question numbers, so q31 is "Вопрос 27.".
        QTest::newRow("additional education (10)")
            << 10 << "LIST /VARIABLES=q1_1 q1_8_text q27_14 q31 q31_7_text q33 q33_3_text."
            << QStringList{
                   "q31,118,Вопрос 27. Порекомендовали бы Вы это УДО своим знакомым?,Ordinal,Input,8,Right,F2.0,F2.0",
                   "q33,121,Вопрос 29. Ваш ребенок занимается:,Nominal,Input,8,Right,F2.0,F2.0",
                   "Вопрос 29. Ваш ребенок занимается:,1,во Дворце",
                   ",3,в другом УДО (указать)",
                   "4," + RankOther + ",3,1,\"" + QString(Why).replace("\"", "\"\"") + "\",3," + Elsewhere,
               }
            << QStringList{};
        // The codes of the missing answers are declared missing, with their meanings; the two choices of the warned
        // file are counted apart from the valid answers.
        QTest::newRow("missing codes (30)")
            << 30 << "FREQUENCIES /VARIABLES=q1."
            << QStringList{"q1,7,Вопрос 1. Я имею хорошие и прочные знания по всем "
                           "предметам,Ordinal,Input,8,Right,F2.0,"
                           "F2.0,-2; -1",
                           ",-1[a],нет ответа: вопрос не задан или пропущен",
                           "Missing,неоднозначно: отмечено несколько вариантов,1,33.3%,,"}
            << QStringList{"--missing-codes"};
        // With --labels the syntax reads the options' texts as strings.
        QTest::newRow("labels (30)") << 30 << "FREQUENCIES /VARIABLES=q1 territory."
                                     << QStringList{",,Frequency,Percent,Valid Percent,Cumulative Percent",
                                                    "Valid,\"Скорее да, чем нет\",1,33.3%,50.0%,50.0%",
                                                    "Missing,,1,33.3%,,", "Valid,Воскресенский р-н,2,66.7%,66.7%,66.7%"}
                                     << QStringList{"--labels"};
    }
    void spssSyntaxThroughPspp()
    {
        QFETCH(int, code);
        QFETCH(QString, commands);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, options);
        if (QStringLiteral(PSPP).isEmpty())
            QSKIP("PSPP is not installed (Debian: pspp)");
        // Without options the files of exportCsv in `work_` are used. Each set of options gets its
        // own folder, because its CSV and syntax have the same names with other contents.
        const QString folder = options.isEmpty() ? work_.path() : Output("pspp" + options.join(QString()));
        QVERIFY(QDir().mkpath(folder));
        // Exports only when the syntax is not there yet, so the rows of this test share one run of
        // the tool and each also works alone.
        if (!QFile::exists(QStringLiteral("%1/results-%2.sps").arg(folder).arg(code))) {
            const Outcome o =
                Tool(QStringList{"export", fixture_, "-o", folder + "/results.csv", "--force"} << options);
            QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        }
        const QString job = QStringLiteral("%1/job-%2.sps").arg(folder).arg(code);
        WriteBytes(job, QStringLiteral("INSERT FILE='results-%1.sps'.\nDISPLAY DICTIONARY.\n%2\n")
                            .arg(code)
                            .arg(commands)
                            .toUtf8());
        // Started in the folder of the export, since INSERT names the syntax by a relative path.
        // The output file is overwritten by each row of the test and is read straight after.
        const Outcome o = Run(QStringLiteral(PSPP), {"-O", "format=csv", "-o", "pspp.csv", job}, folder);
        QVERIFY2(o.Status == 0, qPrintable(Why_(o)));
        const QString printed = QString::fromUtf8(ReadBytes(folder + "/pspp.csv"));
        QVERIFY2(!printed.contains(QStringLiteral("error"), Qt::CaseInsensitive) &&
                     !printed.contains(QStringLiteral("warning"), Qt::CaseInsensitive),
                 qPrintable(printed));
        const QStringList lines = printed.split(u'\n');
        for (const QString& line : expected)
            QVERIFY2(lines.contains(line), qPrintable(line + "\n---\n" + printed));
    }

    // Over the whole catalogue: the syntax's label of every variable fits SPSS, is whole characters, tells apart
    // variables whose rows differ, and keeps a row's own words whole where they fit.
    void spssLabelsTellVariablesApart()
    {
        for (const int code : QuestionnaireCodes()) {
            const survey::Table table = survey::MakeTable(code, *FindQuestionnaire(code));
            // Two variables may share a short label only if their whole labels are equal, so the
            // map keeps the whole label next to the shortened one for comparison.
            std::map<std::string, std::string> byLabel; // SPSS label -> the variable's whole label
            for (const survey::Variable& v : table.Variables) {
                const std::string label = survey::VariableLabel(v, survey::VariableLabelBytes);
                const QString where = QStringLiteral("%1 %2: ").arg(code).arg(QString::fromStdString(v.Name));
                // The limit counts bytes, and a Cyrillic letter takes two of them in UTF-8, so
                // about half as many letters fit.
                QVERIFY2(label.size() <= survey::VariableLabelBytes, qPrintable(where + QString::number(label.size())));
                // Stateless decoding treats a character cut off at the end as an error. The
                // default would keep its first bytes waiting for a next call, and a label cut in
                // the middle of a letter would pass.
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                const QString decoded = decoder(QByteArray::fromStdString(label));
                QVERIFY2(!decoder.hasError(), qPrintable(where + decoded));
                // " — …" is 8 bytes: two spaces and two signs of three bytes. If the row's wording
                // leaves room for that, shortening may only touch the question behind the dash.
                if (!v.Wording.empty() && v.Wording.size() + std::strlen(" — …") < survey::VariableLabelBytes)
                    QVERIFY2(label.starts_with(v.Wording + " — "), qPrintable(where + decoded));
                // emplace keeps the first entry when the label already exists. `it` then points to
                // the earlier variable, whose whole label must be the same.
                const auto [it, added] = byLabel.emplace(label, v.Label);
                QVERIFY2(added || it->second == v.Label,
                         qPrintable(where + decoded + "\n  " + QString::fromStdString(it->second)));
            }
        }
    }

    void reportPage()
    {
        const QString page = Output("report.html");
        const Outcome o = Tool({"report", fixture_, "-o", page});
        QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        QString error;
        const QList<Block> blocks = ParseReport(ReadBytes(page), error);
        // Checked before the blocks are used: after an outside reference the list is empty and
        // front() would have nothing to return.
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QString pupils = QStringLiteral("Анкета 30. Социальный опыт 6кл Обучающийся");
        const QString parents = QStringLiteral("Анкета 28. Социальный опыт 6кл Родитель");
        const QString additional =
            QStringLiteral("Анкета 10. Удовлетворенность качеством дополнительного образования Родитель");
        // The block before the first section heading lists the files that were left out, with the
        // line and the reason that check gives.
        QVERIFY(blocks.front().Items.contains(Shown("pc2/broken.dat") +
                                              ":5: У вопроса 1 (Вопрос 1.) нет варианта 9: вариантов у него 5."));
        struct Expect {
            QString Section, Heading;
            QStringList Row;
        };
        // Expected rows follow from the fixture. Two of the three pupils are from territory 7, and
        // statement 44 has rows 3, 5 and 1, so "Да" counts once. The ranking row has eight shares
        // and then the mean: rank 4 from a single parent gives 100,0 % in the fourth place and
        // 4,00. Numbers use a decimal comma.
        const QList<Expect> expected{
            {pupils, "Респонденты по территориям", {"7. Воскресенский р-н", "2", "66,7 %"}},
            {pupils, "Респонденты по территориям", {"40. ОЦТТ", "1", "33,3 %"}},
            {pupils, "Респонденты по возрасту", {"13 лет (6 класс) (код 16)", "1", "33,3 %"}},
            {pupils, "Вопрос 1.", {"Да", "0", "0,0 %"}},
            {pupils, "Вопрос 1.", {"Скорее да, чем нет", "1", "33,3 %"}},
            {pupils, "Вопрос 1.", {"Скорее нет, чем да", "1", "33,3 %"}},
            {pupils, "Вопрос 1.", {"отмечено несколько вариантов", "1", "33,3 %"}},
            {pupils, "Вопрос 44.", {"Да", "1", "33,3 %"}},
            {parents, "Респонденты по территориям", {"1. Алексеевский р-н", "1", "100,0 %"}},
            {parents, "Замечания и предложения", {"Комментарий:", "1", "100,0 %"}},
            {additional,
             "Вопрос 1.",
             {"позволяет занять свободное время", "0,0 %", "0,0 %", "0,0 %", "100,0 %", "0,0 %", "0,0 %", "0,0 %",
              "0,0 %", "4,00"}},
            {additional, "Вопрос 1.", {"готовит к выбору будущей профессиональной деятельности", "100,0 %"}},
            {additional, "Вопрос 1.", {"другое(указать)", "1", "100,0 %"}},
            {additional, "Вопрос 8б.", {"ничего не отмечено", "1", "100,0 %"}},
            {additional, "Вопрос 20.", {"нет, не испытывает", "0", "0,0 %"}},
            {additional, "Вопрос 20.", {"да, высокие требования со стороны педагогов", "1", "100,0 %"}},
            {additional,
             "Вопрос 23.",
             {"профессионализм педагогов", "0,0 %", "100,0 %", "0,0 %", "0,0 %", "0,0 %", "0,0 %", "0,0 %"}},
            {additional, "Вопрос 29.", {"в другом УДО (указать)", "1", "100,0 %"}},
        };
        for (const Expect& e : expected) {
            const Block* block = FindBlock(blocks, e.Section, e.Heading);
            QVERIFY2(block, qPrintable(e.Section + " / " + e.Heading));
            // Only as many cells are compared as the expectation lists, so a row can be pinned by
            // its first number alone.
            QCOMPARE(RowStarting(*block, e.Row[0], e.Row.size()), e.Row);
        }
        // One typed text for each kind of question that takes one. The loop below looks for it in
        // any table of its questionnaire, as a row with the count 1.
        const QList<std::pair<QString, QString>> typed{{parents, QString::fromUtf16(ParentRemarks)},
                                                       {additional, Why},
                                                       {additional, RankOther},
                                                       {additional, Difficulty},
                                                       {additional, Elsewhere},
                                                       {additional, PairOther}};
        for (const auto& [section, text] : typed) {
            bool listed = false;
            for (const Block& b : blocks)
                listed = listed || (b.Section == section && b.Rows.contains(QStringList{text.simplified(), "1"}));
            QVERIFY2(listed, qPrintable(text));
        }
        // An empty heading finds the block that belongs to the section title itself, where the
        // number of respondents stands.
        const Block* total = FindBlock(blocks, pupils, QString());
        QVERIFY(total && total->Items.contains(QStringLiteral("Респондентов: 3")));
    }

    // Typed answers are grouped under their question: each text once with its count, the most frequent first, at
    // most 20, with a note that the workbook has the rest; a long unbroken word may wrap.
    void reportGroupsTypedTexts()
    {
        QTemporaryDir folder;
        // 400 times the letter ж without a space. The report must keep it whole as one text; the
        // style rules checked at the end let it wrap.
        const QString longWord(400, QChar(0x0436));
        QStringList remarks;
        for (int i = 0; i < 5; ++i)
            remarks << QStringLiteral("спасибо");
        for (int i = 0; i < 3; ++i)
            remarks << QStringLiteral("много вопросов");
        // Gives "ответ 01" to "ответ 22", each typed once. Together with 5 and 3 repeated answers
        // and the long word that makes 5 + 3 + 22 + 1 = 31 answers, 25 of them different.
        for (int i = 1; i <= 22; ++i)
            remarks << QStringLiteral("ответ %1").arg(i, 2, 10, QChar('0'));
        remarks << longWord;
        for (qsizetype i = 0; i < remarks.size(); ++i) {
            // Parents' files with row 1 on all 44 statements; only the remark differs. Names run
            // from 10.dat to 40.dat, so they sort in the order of `remarks`.
            QStringList lines{"21.12.2026", "28", "15", "7"};
            for (int n = 1; n <= 44; ++n)
                lines << QStringLiteral("%1,1,1").arg(n);
            lines << "45,1," + remarks[i];
            WriteLines(QStringLiteral("%1/%2.dat").arg(folder.path()).arg(i + 10), lines);
        }
        const QString page = folder.path() + "/report.html";
        const Outcome o = Tool({"report", folder.path(), "-o", page});
        QVERIFY2(o.Status == 0, qPrintable(Why_(o)));
        const QByteArray html = ReadBytes(page);
        QString error;
        const QList<Block> blocks = ParseReport(html, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Block* block = FindBlock(blocks, QStringLiteral("Анкета 28."), QStringLiteral("Замечания и предложения"));
        QVERIFY(block);
        QVERIFY2(block->Items.contains(QStringLiteral("Комментарий: — ответы своими словами: 31, разных 25")),
                 qPrintable(block->Items.join('\n')));
        QVERIFY(block->Items.contains(QStringLiteral("Показаны 20 самых частых из 25 разных ответов; все ответы — в "
                                                     "книге Excel (survey-results export), столбец q45_1_text.")));
        // The block holds the table of counts first and the table of typed answers after it. This
        // header row marks where the second begins, and everything behind it is an answer.
        const qsizetype header = block->Rows.indexOf(QStringList{"Ответ", "Число"});
        QVERIFY(header >= 0);
        const QList<QStringList> typed = block->Rows.mid(header + 1);
        // After "спасибо" and "много вопросов" there is room for 18 of the 23 answers given once.
        // The long word comes last in the input and must still be shown, so ties are not settled
        // by the order of the files.
        QCOMPARE(typed.size(), 20);
        QCOMPARE(typed[0], QStringList({"спасибо", "5"}));
        QCOMPARE(typed[1], QStringList({"много вопросов", "3"}));
        QVERIFY(typed.contains(QStringList({longWord, "1"})));
        // The rule that lets a cell break a word anywhere, where the cells of the typed answers get it.
        QVERIFY(html.contains("td, th, li, h3, p { overflow-wrap: anywhere; word-break: break-word; }"));
        QVERIFY(html.contains(".typed { table-layout: fixed; }"));
    }

    // The breakdowns, the statements chart, the parents beside the pupils, the comparison of two collections and
    // the quality flags, each checked by a Python script against counts it makes from the files' own bytes. The
    // territories hold 9, 5, 4 and 1 pupils (the group of 4 is hidden, the group of 5 shown), some pupils gave one
    // answer to every statement, and two files of the same bytes carry different names.
    void breakdownsMatchCountsFromTheFiles()
    {
        // `now` is the collection that is reported and exported, `old` the earlier one that
        // compare sets beside it.
        const QString now = Output("breakdown/now"), old = Output("breakdown/old");
        auto statements = [](int i, int factor) {
            QStringList lines;
            for (int n = 1; n <= 44; ++n) {
                // The answers are spread by a formula over respondent and statement. Seed 4
                // answers 1 throughout and seed 11 answers 5, which is what the remark about
                // uniform answers is tested on. For seed 2, statement 2 and factor 1 the value is
                // (2 + 2 * 3) % 5 + 1 = 4.
                const int value = i == 4 ? 1 : i == 11 ? 5 : (i + n * (i % 3 + factor)) % 5 + 1;
                lines << QStringLiteral("%1,%2,1").arg(n).arg(value);
                // Only the third pupil has seed 2, as the parents start at 3 and the old files at
                // 20. Its second tick is value % 5 + 1, always another row than the first: here 4
                // and 5.
                if (i == 2 && n == 2)
                    lines << QStringLiteral("2,%1,1").arg(value % 5 + 1); // two rows: no answer, with a warning
            }
            return lines;
        };
        // WriteLines does not create folders, so they are made beforehand.
        for (const QString& folder : {now + "/pc1/again", now + "/pc2", old})
            QVERIFY(QDir().mkpath(folder));
        // Territory 7 nine times, 12 five times, 19 four times and 3 once. The sizes lie around
        // the limit below which a group's figures are hidden, so changing them changes what the
        // Python script can check.
        const int territories[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 12, 12, 12, 12, 12, 19, 19, 19, 19, 3};
        for (int i = 0; i < 19; ++i) {
            // Gives 8, 5, 4 and 2 pupils with the age codes 15, 16, 17 and 14, so the age groups
            // too lie on both sides of the limit.
            const int age = i < 8 ? 15 : i < 13 ? 16 : i < 17 ? 17 : 14;
            WriteLines(QStringLiteral("%1/pc1/1430%2.dat").arg(now).arg(i, 4, 10, QChar('0')),
                       QStringList{"21.12.2026", "30", QString::number(age), QString::number(territories[i])} +
                           statements(i, 1));
        }
        // Same bytes under another name: counted as one more respondent and flagged. The copy in
        // "again" keeps its name as well and is therefore the same file, read once.
        QVERIFY(QFile::copy(now + "/pc1/14300000.dat", now + "/pc1/copy-of-first.dat"));
        QVERIFY(QFile::copy(now + "/pc1/14300005.dat", now + "/pc1/again/14300005.dat")); // brought twice: read once
        for (int i = 0; i < 12; ++i) {
            // Parents alternate between the age codes 15 and 14, and six each come from
            // territories 7 and 12. Seeds start at 3, so files 1 and 8 get the uniform seeds 4 and
            // 11. Every third parent writes a remark, four in all.
            QStringList lines{"20.12.2026", "28", i % 2 ? "14" : "15", i < 6 ? "7" : "12"};
            lines << statements(i + 3, 2);
            if (i % 3 == 0)
                lines << "45,1,спасибо";
            WriteLines(QStringLiteral("%1/pc2/0905%2.dat").arg(now).arg(i, 4, 10, QChar('0')), lines);
        }
        // Five pupils and three parents from a year earlier, all from territory 7.
        for (int i = 0; i < 8; ++i) {
            WriteLines(QStringLiteral("%1/1130%2.dat").arg(old).arg(i, 4, 10, QChar('0')),
                       QStringList{"10.12.2025", i < 5 ? "30" : "28", "15", "7"} + statements(i + 20, 3));
        }
        const QString report = Output("breakdown/report.html"), workbook = Output("breakdown/results.xlsx"),
                      compare = Output("breakdown/compare.html");
        for (const QStringList& args :
             {QStringList{"report", now, "-o", report}, QStringList{"export", now, "-o", workbook},
              QStringList{"compare", old, "--", now, "-o", compare}}) {
            const Outcome o = Tool(args);
            // No file here has an error, so each command ends with 0, in spite of the doubled tick
            // and the copies.
            QVERIFY2(o.Status == 0, qPrintable(args.join(' ') + "\n" + Why_(o)));
        }
        // The script receives both folders and the three outputs, counts from the files itself and
        // reports each difference. Its counts do not pass through the tool's code.
        const Outcome checked = Run(QStringLiteral(PYTHON3), {QStringLiteral(TESTS_DIR "/survey_results_breakdowns.py"),
                                                              now, old, report, workbook, compare});
        QVERIFY2(checked.Status == 0, qPrintable(Why_(checked)));
        // The comma and space before the zero matter: without them "10 mismatches" would match as
        // well.
        QVERIFY2(checked.Out.contains(", 0 mismatches"), qPrintable(checked.Out));

        // check names the files with one answer to every statement, and leaves them valid.
        const Outcome listed = Tool({"check", now});
        QVERIFY2(listed.Status == 0, qPrintable(Why_(listed)));
        const QStringList notes = listed.Out.split('\n').filter(QStringLiteral(": замечание: "));
        const QString all =
            QStringLiteral(": замечание: один и тот же ответ на все утверждения: «%1» (файл не исключается)");
        // Seeds 4 and 11 are files 4 and 11 of the pupils but files 1 and 8 of the parents, whose
        // seeds start at 3. A remark is not a warning, so these files stay valid and the status
        // stays 0.
        QCOMPARE(notes,
                 QStringList({now + "/pc1/14300004.dat" + all.arg("Да"), now + "/pc1/14300011.dat" + all.arg("Нет"),
                              now + "/pc2/09050001.dat" + all.arg("Да"), now + "/pc2/09050008.dat" + all.arg("Нет")}));
        QVERIFY2(listed.Out.contains("Файлов с одним и тем же ответом на все утверждения (замечания, не ошибки): 4\n"),
                 qPrintable(listed.Out));
    }

    // An output that exists is replaced only with --force; without it nothing at all is written.
    void refusesToOverwrite_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("existing");   // the file already there
        QTest::addColumn<QStringList>("absent"); // files that must not appear
        // The fixture is inserted after the command's name by the test itself.
        QTest::newRow("workbook") << QStringList{"export", "-o", "out.xlsx"} << "out.xlsx" << QStringList();
        // Only one of the nine files exists. The export has to notice it before it writes any of
        // the others, so `absent` must be empty of results after the refusal and complete after
        // --force.
        QTest::newRow("one of the CSV files")
            << QStringList{"export", "-o", "out.csv"} << "out-30.sps"
            << QStringList{"out-10.csv", "out-10.sps", "out-28.csv", "out-28.sps", "out-30.csv"};
        QTest::newRow("report") << QStringList{"report", "-o", "out.html"} << "out.html" << QStringList();
    }
    void refusesToOverwrite()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, existing);
        QFETCH(QStringList, absent);
        QTemporaryDir folder;
        const QByteArray earlier("an earlier output\n");
        WriteBytes(folder.path() + "/" + existing, earlier);
        command.insert(1, fixture_);
        const Outcome refused = Tool(command, folder.path());
        // Refusal is status 2 with the old file unchanged byte for byte and nothing beside it,
        // hidden files included.
        QCOMPARE(refused.Status, 2);
        QVERIFY2(refused.Err.contains(existing + " уже существует. Чтобы заменить его, добавьте --force"),
                 qPrintable(refused.Err));
        QCOMPARE(ReadBytes(folder.path() + "/" + existing), earlier);
        QCOMPARE(FilesIn(folder.path()), QStringList{existing});

        const Outcome forced = Tool(command + QStringList{"--force"}, folder.path());
        // With --force the export goes through, and the status is 1 only because of the broken
        // file in the fixture.
        QVERIFY2(forced.Status == 1, qPrintable(Why_(forced)));
        QVERIFY(ReadBytes(folder.path() + "/" + existing) != earlier);
        // The files that must not appear after the refusal are the ones that must exist now, which
        // proves that the list names real outputs.
        for (const QString& name : absent)
            QVERIFY2(QFile::exists(folder.path() + "/" + name), qPrintable(name));
        for (const QString& name : FilesIn(folder.path()))
            QVERIFY2(!name.startsWith(u'.'), qPrintable(name)); // no temporary file left behind
    }

    // Every failure: a Russian message, status 2, and no output, not even a half-written one.
    void failuresSayWhyAndWriteNothing_data()
    {
        QTest::addColumn<QStringList>("command"); // "@" stands for the fixture, "~" for an empty folder
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("smallFileLimit");
        QTest::newRow("check: no such folder")
            << QStringList{"check", "нет-такой-папки"} << "Нет такого файла или папки: нет-такой-папки" << false;
        // One folder is good and the other does not exist. The command fails as a whole instead of
        // exporting the half it could find.
        QTest::newRow("export: no such folder") << QStringList{"export", "@", "нет-такой-папки", "-o", "out.xlsx"}
                                                << "Нет такого файла или папки: нет-такой-папки" << false;
        QTest::newRow("collect: no such source") << QStringList{"collect", "нет-такой-папки", "-o", "archive"}
                                                 << "Нет такого файла или папки: нет-такой-папки" << false;
        QTest::newRow("check: empty folder")
            << QStringList{"check", "~"} << "Файлов результатов (*.dat) не найдено" << false;
        QTest::newRow("report: empty folder")
            << QStringList{"report", "~", "-o", "out.html"} << "Файлов результатов (*.dat) не найдено" << false;
        QTest::newRow("export: no format") << QStringList{"export", "@", "-o", "out.ods"}
                                           << "Формат выгрузки задаётся расширением файла: .xlsx или .csv" << false;
        QTest::newRow("export: output folder missing")
            << QStringList{"export", "@", "-o", "нет-такой-папки/out.xlsx"}
            << "Не удалось записать файл нет-такой-папки/out.xlsx: нет такого файла или папки" << false;
        // Runs under a limit of 4096 bytes per file, which the workbook and the page exceed. The
        // message must give the reason, and no cut file may remain.
        QTest::newRow("export: disk full") << QStringList{"export", "@", "-o", "out.xlsx"}
                                           << "Не удалось записать файл out.xlsx: файл слишком велик" << true;
        QTest::newRow("report: disk full") << QStringList{"report", "@", "-o", "out.html"}
                                           << "Не удалось записать файл out.html: файл слишком велик" << true;
        // compare takes two collections parted by "--". Without the sign, without a second
        // collection and with an empty one are three separate failures with their own messages.
        QTest::newRow("compare: one collection")
            << QStringList{"compare", "@", "-o", "out.html"}
            << "Отделите прежний сбор от нового знаком --: survey-results compare ПРЕЖНИЙ... -- НОВЫЙ... -o ФАЙЛ"
            << false;
        QTest::newRow("compare: no new collection")
            << QStringList{"compare", "@", "--", "-o", "out.html"}
            << "Укажите оба сбора и выходной файл: survey-results compare ПРЕЖНИЙ... -- НОВЫЙ... -o ФАЙЛ" << false;
        QTest::newRow("compare: no such new folder")
            << QStringList{"compare", "@", "--", "нет-такой-папки", "-o", "out.html"}
            << "Нет такого файла или папки: нет-такой-папки" << false;
        QTest::newRow("compare: empty folder") << QStringList{"compare", "@", "--", "~", "-o", "out.html"}
                                               << "Файлов результатов (*.dat) не найдено" << false;
        QTest::newRow("unknown option") << QStringList{"check", "--quick", "@"} << "Неизвестный параметр: --quick"
                                        << false;
        QTest::newRow("unknown command") << QStringList{"print", "@"} << "Нет такой команды, файла или папки: print"
                                         << false;
        QTest::newRow("no command") << QStringList{} << "Использование:" << false;
    }
    void failuresSayWhyAndWriteNothing()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, message);
        QFETCH(bool, smallFileLimit);
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.path() + "/empty"));
        // Only an argument that consists of the sign alone is replaced, so a path containing "@"
        // or "~" would stay as it is.
        command.replaceInStrings(QRegularExpression("^@$"), fixture_);
        command.replaceInStrings(QRegularExpression("^~$"), folder.path() + "/empty");
        const Outcome o = Tool(command, folder.path(), smallFileLimit ? FileSizeLimit(4096) : std::function<void()>());
        QCOMPARE(o.Status, 2);
        QVERIFY2(o.Err.contains(message), qPrintable(o.Err));
        QCOMPARE(o.Out, QString()); // standard output stays for what was asked, even the usage goes to errors
        // Hidden files count too, so a temporary file left by a failed write is found. The next
        // check does the same for folders: only "empty", which the test made, may be there, and a
        // failed collect must not have created "archive".
        QCOMPARE(FilesIn(folder.path()), QStringList());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"empty"});
    }

    // What was asked for goes to standard output and succeeds: the usage of the program and of each command,
    // the version.
    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << QStringList{"--help"} << "survey-results — сбор, проверка";
        QTest::newRow("help") << QStringList{"help"} << "survey-results — сбор, проверка";
        QTest::newRow("export --help") << QStringList{"export", "--help"} << "Использование: survey-results export";
        QTest::newRow("report --help") << QStringList{"report", "--help"} << "Использование: survey-results report";
        QTest::newRow("compare --help") << QStringList{"compare", "--help"} << "Использование: survey-results compare";
        // ANKETA_VERSION is a string constant set at build time and joined to the neighbouring
        // literals by the compiler, so the expected line follows the program's version by itself.
        QTest::newRow("--version") << QStringList{"--version"} << "survey-results " ANKETA_VERSION "\n";
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, start);
        const Outcome o = Tool(args);
        // Asked-for help succeeds on standard output, while a call without a command prints the
        // usage as an error with status 2, as failuresSayWhyAndWriteNothing checks.
        QCOMPARE(o.Status, 0);
        QVERIFY2(o.Out.startsWith(start), qPrintable(o.Out));
        QCOMPARE(o.Err, QString());
    }

    // Three survey computers: a name taken twice by different files, a file byte for byte the same as another
    // under its own name (the same file brought twice) and under another one (another respondent who answered
    // alike), a name already taken in the archive; then the same again.
    void collectTakesEachFileOnce()
    {
        QTemporaryDir root;
        const QString r = root.path();
        // The first three are inputs with published SHA-256 values, and the empty file added below
        // is another, so the index can be checked without computing hashes here.
        const QByteArray abc("abc"), twoBlocks("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            million(1000000, 'a'), earlier("written earlier\r\n");
        WriteBytes(r + "/pc1/a.dat", abc);
        WriteBytes(r + "/pc1/b.dat", twoBlocks);
        WriteBytes(r + "/pc2/a.dat", QByteArray());
        WriteBytes(r + "/pc2/sub/c.dat", million);
        WriteBytes(r + "/pc3/b.dat", twoBlocks);
        // The extension in capitals counts as a result file, notes.txt does not.
        WriteBytes(r + "/pc3/d.DAT", abc);
        WriteBytes(r + "/pc3/notes.txt", "not a result file");
        // This file was there before the first collect and is in no index. It must keep its name
        // and bytes, so the two files called a.dat have to take other names.
        WriteBytes(r + "/archive/a.dat", earlier);
        const QStringList command{"collect", r + "/pc1", r + "/pc2", r + "/pc3", "-o", r + "/archive"};

        const Outcome first = Tool(command);
        QVERIFY2(first.Status == 0, qPrintable(Why_(first)));
        // Six found: a and b from pc1, a and sub/c from pc2, b and d from pc3. The second b.dat
        // has the same name and bytes and is a repeat, so five are copied, two of them renamed to
        // a-2.dat and a-3.dat. d.DAT equals pc1/a.dat in content only and is copied.
        for (const char* line :
             {"Найдено файлов: 6", "  скопировано в архив: 5 (под новым именем из-за совпадения имён: 2)",
              "  повторы (такой же файл уже есть в архиве): 1", "  собраны раньше: 0"})
            QVERIFY2(first.Out.split(u'\n').contains(QString::fromUtf8(line)), qPrintable(first.Out));
        const std::map<QString, QByteArray> archive{{"a.dat", earlier},   {"a-2.dat", abc},   {"a-3.dat", QByteArray()},
                                                    {"b.dat", twoBlocks}, {"c.dat", million}, {"d.DAT", abc}};
        auto compareArchive = [&] {
            // The listing proves that nothing else is in the archive and that the empty a-3.dat
            // exists, which a comparison of its bytes alone could not show. Names are sorted again
            // because index.csv has to take its place among them.
            QStringList names;
            for (const auto& [name, bytes] : archive) {
                names << name;
                QVERIFY2(ReadBytes(r + "/archive/" + name) == bytes, qPrintable(name));
            }
            names << "index.csv";
            names.sort();
            QCOMPARE(FilesIn(r + "/archive"), names);
        };
        compareArchive();
        // SHA-256 of the known test vectors: "abc", 56 bytes that fill a second block, a million "a", nothing.
        const QString shaAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        const QString shaTwoBlocks = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        const QString shaMillion = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
        const QString shaEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        const QJsonObject index = ReadBack(r + "/archive/index.csv").object();
        QVERIFY(index["bom"].toBool());
        QList<QStringList> rows;
        // The repeat has a row of its own that points to the same b.dat, so the index tells where
        // each source went even when nothing was copied for it. The last two columns stay empty
        // for names that are valid text.
        for (const QJsonValue& row : index["rows"].toArray())
            rows << Strings(row.toArray());
        QCOMPARE(rows, QList<QStringList>({{"Исходный файл", "Имя в архиве", "SHA-256", "Исходный файл (байты имени)",
                                            "Имя в архиве (байты имени)"},
                                           {r + "/pc1/a.dat", "a-2.dat", shaAbc, "", ""},
                                           {r + "/pc1/b.dat", "b.dat", shaTwoBlocks, "", ""},
                                           {r + "/pc2/a.dat", "a-3.dat", shaEmpty, "", ""},
                                           {r + "/pc2/sub/c.dat", "c.dat", shaMillion, "", ""},
                                           {r + "/pc3/b.dat", "b.dat", shaTwoBlocks, "", ""},
                                           {r + "/pc3/d.DAT", "d.DAT", shaAbc, "", ""}}));

        const QByteArray indexBytes = ReadBytes(r + "/archive/index.csv");
        const Outcome again = Tool(command);
        QVERIFY2(again.Status == 0, qPrintable(Why_(again)));
        // All six sources are found in the index, the repeat included. Nothing is copied, and the
        // index stays the same byte for byte.
        QVERIFY2(again.Out.contains(QStringLiteral("скопировано в архив: 0\n")) &&
                     again.Out.contains(QStringLiteral("собраны раньше: 6\n")),
                 qPrintable(again.Out));
        compareArchive();
        QCOMPARE(ReadBytes(r + "/archive/index.csv"), indexBytes);
        // The sources are as they were.
        QCOMPARE(ReadBytes(r + "/pc2/sub/c.dat"), million);
        QCOMPARE(FilesIn(r + "/pc3"), QStringList({"b.dat", "d.DAT", "notes.txt"}));
    }

    // A collect stopped by a full disk: the files copied before the stop are in the archive and in its index, the
    // message says how many, and the next run goes on from there. An archive whose index was lost (a run of an
    // earlier tool stopped before it wrote one) is taken as collected, not as repeats. A name that is not UTF-8
    // keeps its bytes in the index, which stays UTF-8.
    void collectStoppedLeavesArchiveAndIndexInAgreement()
    {
        QTemporaryDir root;
        const QString r = root.path();
        WriteBytes(r + "/pc/a.dat", "first\r\n");
        WriteBytes(r + "/pc/b.dat", "second\r\n");
        // Twice the 4096 bytes allowed in the first run, so writing stops at the third file, while
        // a.dat and b.dat fit.
        WriteBytes(r + "/pc/c.dat", QByteArray(8192, 'c'));
        WriteBytes(r + "/pc/d.dat", "fourth\r\n");
        const QByteArray odd("\xC0\xE1.dat"); // "Аб.dat" in code page 1251, unpacked on Linux
        // The name starts with byte 0xC0, after the ASCII letters, so this file comes last in the
        // order and is not reached before the stop.
        WriteRawName(QFile::encodeName(r + "/pc/") + odd, "fifth\r\n");
        const QStringList command{"collect", r + "/pc", "-o", r + "/archive"};

        const Outcome stopped = Tool(command, {}, FileSizeLimit(4096));
        QCOMPARE(stopped.Status, 2);
        QVERIFY2(stopped.Err.contains(QStringLiteral("Не удалось записать файл ")) &&
                     stopped.Err.contains(QStringLiteral("файл слишком велик")) &&
                     stopped.Err.contains(QStringLiteral("До остановки скопировано в архив файлов: 2;")),
                 qPrintable(stopped.Err));
        // No part of c.dat remains, and the index already lists the two files copied before it: a
        // header and two rows. d.dat is not tried after the failure.
        QCOMPARE(FilesIn(r + "/archive"), QStringList({"a.dat", "b.dat", "index.csv"}));
        QCOMPARE(CsvRows(r + "/archive/index.csv").size(), 3);

        const Outcome resumed = Tool(command);
        QVERIFY2(resumed.Status == 0, qPrintable(Why_(resumed)));
        // The same command without the limit goes on with c.dat, d.dat and the oddly named file
        // and knows the first two from the index.
        QVERIFY2(resumed.Out.contains(QStringLiteral("скопировано в архив: 3\n")) &&
                     resumed.Out.contains(QStringLiteral("собраны раньше: 2\n")),
                 qPrintable(resumed.Out));
        QCOMPARE(ReadBytes(r + "/archive/c.dat"), QByteArray(8192, 'c'));
        // Asks with the raw bytes: the copy must have kept its name exactly, not the replacement
        // signs that are shown for it.
        QVERIFY(::access((QFile::encodeName(r + "/archive/") + odd).constData(), F_OK) == 0);
        const QList<QStringList> rows = CsvRows(r + "/archive/index.csv"); // read as strict UTF-8
        QCOMPARE(rows.size(), 6);
        // Shown as the tool shows such a name everywhere; the bytes percent-encoded beside it.
        const QString shownOdd = QStringLiteral("\uFFFD\uFFFD.dat");
        // The shown names have lost the original bytes, so the two extra columns keep them
        // percent-encoded, and the readable rest of the path stays plain. The hash is taken from
        // the row itself; only the names are tested here.
        QCOMPARE(rows.last(),
                 QStringList({r + "/pc/" + shownOdd, shownOdd, rows.last()[2], r + "/pc/%C0%E1.dat", "%C0%E1.dat"}));

        // Without its index the archive has to be recognised by names and contents. The sources
        // then count as collected earlier and not as repeats, and the index that is written anew
        // equals the old one row for row.
        QVERIFY(QFile::remove(r + "/archive/index.csv"));
        const Outcome rebuilt = Tool(command);
        QVERIFY2(rebuilt.Status == 0, qPrintable(Why_(rebuilt)));
        QVERIFY2(rebuilt.Out.contains(QStringLiteral("скопировано в архив: 0\n")) &&
                     rebuilt.Out.contains(QStringLiteral("повторы (такой же файл уже есть в архиве): 0\n")) &&
                     rebuilt.Out.contains(QStringLiteral("собраны раньше: 5\n")),
                 qPrintable(rebuilt.Out));
        QCOMPARE(CsvRows(r + "/archive/index.csv"), rows);
    }

    // The folders a collect meets: a link to a folder is followed, a loop of links entered once, a folder it cannot
    // read named while the rest is collected, a save cut short copied and named; a source inside the archive is
    // refused.
    void collectFollowsFoldersAndTakesCutSaves()
    {
        QTemporaryDir root;
        const QString r = root.path();
        const QByteArray valid = ReadBytes(fixture_ + "/pc1/14305512.dat");
        WriteBytes(r + "/pc/14305512.dat", valid);
        // The first 40 bytes of a valid file under the name of a save that was not completed.
        WriteBytes(r + "/pc/14310050.dat.part42", valid.left(40));
        WriteBytes(r + "/elsewhere/39050745.dat", "on a folder linked in\r\n");
        QVERIFY(QFile::link(r + "/elsewhere", r + "/pc/linked"));
        // A link back to the folder that is being read. Following it again and again would not
        // end, so it has to be named and passed over, whereas "linked" leads to files not seen
        // yet.
        QVERIFY(QFile::link(r + "/pc", r + "/pc/loop"));
        WriteBytes(r + "/pc/locked/11111111.dat", "behind permissions\r\n");
        // No rights at all on the folder. Root would still read it, which is why the tool runs
        // without the two capabilities that override permissions.
        QVERIFY(::chmod(QFile::encodeName(r + "/pc/locked").constData(), 0) == 0);

        const Outcome o = Tool({"collect", r + "/pc", "-o", r + "/archive"}, {}, WithoutPermissionOverride);
        ::chmod(QFile::encodeName(r + "/pc/locked").constData(), 0755);
        // The permissions are given back before any check, since a failing check leaves the test
        // and QTemporaryDir could not clear the locked folder. The list lacks 11111111.dat, the
        // file behind it.
        const QStringList expected{"14305512.dat", "14310050.dat.part42", "39050745.dat", "index.csv"};
        QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        QVERIFY2(o.Err.contains("Не удалось прочитать папку " + r + "/pc/locked: нет доступа"), qPrintable(o.Err));
        QVERIFY2(o.Err.contains("Незавершённое сохранение: " + r + "/pc/14310050.dat.part42\n") &&
                     o.Err.contains("Ссылка " + r + "/pc/loop пропущена"),
                 qPrintable(o.Err));
        QVERIFY2(o.Out.contains(QStringLiteral("незавершённые сохранения (скопированы, в таблицы не входят): 1\n")),
                 qPrintable(o.Out));
        QCOMPARE(FilesIn(r + "/archive"), expected);
        QCOMPARE(ReadBytes(r + "/archive/14310050.dat.part42"), valid.left(40));
        const QList<QStringList> index = CsvRows(r + "/archive/index.csv");
        // The index names the source by the path through the link, as it was met, and not by the
        // folder the link leads to.
        QVERIFY(std::any_of(index.begin(), index.end(), [&](const QStringList& row) {
            return row.value(0) == r + "/pc/linked/39050745.dat" && row.value(1) == "39050745.dat";
        }));

        QVERIFY(QDir().mkpath(r + "/archive/sub"));
        // Both the archive itself and a folder below it are refused, as collecting from there
        // would copy the archive into itself. The listing afterwards shows that nothing was added.
        for (const QString& source : {r + "/archive", r + "/archive/sub"}) {
            const Outcome refused = Tool({"collect", source, "-o", r + "/archive"});
            QCOMPARE(refused.Status, 2);
            QVERIFY2(refused.Err.contains("Источник " + source + " находится в папке архива"), qPrintable(refused.Err));
        }
        QCOMPARE(FilesIn(r + "/archive"), expected);
    }

    // check under input no program of ours writes: the same file brought twice, files with the same bytes under
    // different names, a save cut short, a line break in a name, a huge file, a named pipe, a folder it cannot read,
    // links to folders.
    void checkSaysWhatEachOddFileIs()
    {
        QTemporaryDir root;
        const QString r = root.path();
        const QByteArray valid = ReadBytes(fixture_ + "/pc1/14305512.dat");
        WriteBytes(r + "/a/14305512.dat", valid);
        WriteBytes(r + "/b/14305512.dat", valid); // the same file again
        WriteBytes(r + "/b/twin.dat", valid);     // another pupil who answered alike
        // Complete and valid bytes, yet the ending marks the save as unfinished, so the name
        // decides and the file is not counted among the results.
        WriteBytes(r + "/a/14310050.dat.part123456", valid);
        // A line break in a name would split a message in two. It is expected as one replacement
        // sign, with the position :5: still behind it.
        WriteBytes(r + "/a/line\nbreak.dat", ReadBytes(fixture_ + "/pc2/broken.dat"));
        WriteBytes(r + "/elsewhere/14310050.dat", ReadBytes(fixture_ + "/pc1/14310050.dat"));
        QVERIFY(QFile::link(r + "/elsewhere", r + "/a/linked"));
        WriteBytes(r + "/a/locked/11111111.dat", ReadBytes(fixture_ + "/pc2/39050745.dat"));
        QVERIFY(::chmod(QFile::encodeName(r + "/a/locked").constData(), 0) == 0);
        {
            // 5 << 20 is 5 MB, set by size without writing data. The block closes the file before
            // the tool looks at it.
            QFile big(r + "/big.dat");
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(5) << 20));
        }
        // Opening a pipe that nobody writes to would wait without end, so the tool has to see what
        // kind of file it is before it opens it.
        QVERIFY(::mkfifo(QFile::encodeName(r + "/pipe.dat").constData(), 0644) == 0);

        const Outcome o =
            Tool({"check", r + "/a", r + "/b", r + "/big.dat", r + "/pipe.dat"}, {}, WithoutPermissionOverride);
        ::chmod(QFile::encodeName(r + "/a/locked").constData(), 0755);
        QVERIFY2(o.Status == 1, qPrintable(Why_(o)));
        // The twins name each other, so both need a warning of their own. The repeat in b is
        // reported against the copy in a, the one met first.
        const QString a = r + "/a/14305512.dat", twin = r + "/b/twin.dat";
        for (const QString& start :
             {r + "/b/14305512.dat: предупреждение: тот же файл, что " + a + " (то же имя и то же содержимое)",
              a + ": предупреждение: содержимое совпадает байт в байт с " + twin + " под другим именем",
              twin + ": предупреждение: содержимое совпадает байт в байт с " + a + " под другим именем",
              r + "/a/14310050.dat.part123456: предупреждение: незавершённое сохранение",
              r + "/a/line\uFFFDbreak.dat:5: ошибка: ",
              r + "/big.dat: ошибка: Не удалось прочитать файл: файл слишком велик (5 МБ)",
              r + "/pipe.dat: ошибка: Не удалось прочитать файл: это не обычный файл, а именованный канал (FIFO)"})
            QVERIFY2(HasLineStarting(o.Out, start), qPrintable(start + "\n" + o.Out));
        // Six are read: the first 14305512.dat, twin.dat, the one with the line break, the linked
        // 14310050.dat, big.dat and pipe.dat. The repeat, the unfinished save and the file in the
        // locked folder are not among them.
        for (const QString& line :
             {QStringLiteral("Прочитано файлов: 6"), QStringLiteral("  с одинаковым содержимым под разными именами: 2"),
              QStringLiteral("Повторы (тот же файл указан дважды, учтён один раз): 1"),
              QStringLiteral("Незавершённые сохранения (в счёт не входят): 1")})
            QVERIFY2(o.Out.split(u'\n').contains(line), qPrintable(line + "\n" + o.Out));
        QVERIFY2(o.Err.contains("Не удалось прочитать папку " + r + "/a/locked: нет доступа"), qPrintable(o.Err));
    }

    // export: a file brought twice is read once, with a word; files with the same bytes under different names are
    // different respondents, all in the table.
    void exportReadsAFileBroughtTwiceOnce()
    {
        QTemporaryDir root;
        const QString r = root.path();
        const QByteArray valid = ReadBytes(fixture_ + "/pc1/14305512.dat");
        WriteBytes(r + "/a/14305512.dat", valid);
        WriteBytes(r + "/b/14305512.dat", valid);
        WriteBytes(r + "/b/twin.dat", valid);
        const Outcome o = Tool({"export", r + "/a", r + "/b", "-o", r + "/out.csv"});
        QVERIFY2(o.Status == 0, qPrintable(Why_(o)));
        // A repeat is only mentioned, and the status stays 0. The file given first is kept and the
        // later one left out.
        QVERIFY2(o.Err.contains("Повтор: " + r + "/b/14305512.dat — тот же файл, что " + r + "/a/14305512.dat"),
                 qPrintable(o.Err));
        const QList<QStringList> rows = CsvRows(r + "/out-30.csv");
        // The header and two respondents: twin.dat has the same bytes under another name and keeps
        // its row.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1][0], r + "/a/14305512.dat");
        QCOMPARE(rows[2][0], r + "/b/twin.dat");
    }

    // The CSV files of one export on a disk that fills up half way: none of them appears, and the next run is not
    // refused by a part of them.
    void csvExportWholeOrNone()
    {
        QTemporaryDir whole, cut;
        const Outcome first = Tool({"export", fixture_, "-o", "out.csv"}, whole.path());
        QVERIFY2(first.Status == 1, qPrintable(Why_(first)));
        // In the order they are written.
        const QStringList order{"out-10.csv", "out-10.sps", "out-10.R",   "out-28.csv", "out-28.sps",
                                "out-28.R",   "out-30.csv", "out-30.sps", "out-30.R"};
        // Takes its list by value, so `order` keeps the order of writing that the search for the
        // largest file needs.
        auto sorted = [](QStringList names) {
            names.sort();
            return names;
        };
        QCOMPARE(sorted(FilesIn(whole.path())), sorted(order));
        // Looks for the largest of the nine files and its place in the order of writing; of equal
        // sizes the first counts.
        qint64 largest = 0, before = 0;
        qsizetype at = 0;
        for (qsizetype i = 0; i < order.size(); ++i) {
            const qint64 size = QFileInfo(whole.path() + "/" + order[i]).size();
            if (size > largest)
                largest = size, at = i;
        }
        before = QFileInfo(whole.path() + "/" + order[0]).size();
        // A file must have been written successfully before the failing one, or the test would not
        // show that finished files are taken back as well.
        QVERIFY2(at > 0 && before < largest, "a smaller file is written before the largest one");
        // One byte less than the largest file needs: the smaller ones before it go through and
        // that one fails. The files are the same as in the first run because the input is.
        const Outcome stopped =
            Tool({"export", fixture_, "-o", "out.csv"}, cut.path(), FileSizeLimit(static_cast<rlim_t>(largest - 1)));
        QCOMPARE(stopped.Status, 2);
        QVERIFY2(stopped.Err.contains(QStringLiteral("файл слишком велик")), qPrintable(stopped.Err));
        QCOMPARE(FilesIn(cut.path()), QStringList());
        // Runs without --force, so a single file left by the stopped export would lead to a
        // refusal with status 2.
        const Outcome again = Tool({"export", fixture_, "-o", "out.csv"}, cut.path());
        QVERIFY2(again.Status == 1, qPrintable(Why_(again)));
        QCOMPARE(sorted(FilesIn(cut.path())), sorted(order));
    }

    // A questionnaire with more respondents than a sheet has rows goes on over numbered sheets, in order, every row
    // kept and the summary saying so; a text longer than a cell holds is cut with a mark, and the summary says that
    // too. Sheets of three rows (a header and two respondents) stand for Excel's 1 048 576.
    void workbookKeepsRowsPastASheetsLimit()
    {
        QByteArray parent = ReadBytes(fixture_ + "/pc2/39050745.dat");
        // Cuts the saved file before its last record and puts a text of 40000 letters in its
        // place. 0xFF is "я" in code page 1251, one byte per letter, so the length in characters
        // is 40000 too.
        const qsizetype remarks = parent.lastIndexOf("\r\n45,1,");
        QVERIFY(remarks > 0);
        const QByteArray longRemarks = parent.left(remarks) + "\r\n45,1," + QByteArray(40000, '\xFF') + "\r\n"; // "я"
        survey::Survey collected;
        QStringList files;
        // Seven respondents at two per sheet need four sheets, the last with one. The fourth gets
        // the long text, so the cut falls in the middle of the set and not at an edge.
        for (int i = 1; i <= 7; ++i) {
            files << QStringLiteral("file-%1.dat").arg(i);
            const QByteArray& bytes = i == 4 ? longRemarks : parent;
            survey::AddFile(collected, files.back().toStdString(),
                            results::CheckResultFile(std::string_view(bytes.data(), bytes.size())));
        }
        QTemporaryDir folder;
        const QString path = folder.path() + "/out.xlsx";
        // The limit is a variable of the whole program. It is put back right after the writing,
        // since workbookSplitsAtExcelsRowLimit depends on the real value.
        const std::size_t rows = survey::SheetRowLimit;
        survey::SheetRowLimit = 3;
        const std::vector<std::string> notes = survey::WriteXlsx(collected, path.toStdString(), false);
        survey::SheetRowLimit = rows;

        const QJsonArray sheets = ReadBack(path).array();
        QStringList names, shown;
        QString cut;
        for (const QJsonValue& sheet : sheets) {
            names << sheet["name"].toString();
            const QJsonArray sheetRows = sheet["rows"].toArray();
            // Collects the respondents over the data sheets in the order of the workbook, so that
            // `shown` proves at once that none was lost, doubled or moved.
            if (!names.back().startsWith(QStringLiteral("Анкета 28")))
                continue;
            QVERIFY2(sheetRows.size() <= 3, qPrintable(names.back()));
            QCOMPARE(sheetRows[0].toArray(), sheets[1]["rows"][0].toArray()); // the header on every sheet
            // The remarks are the last column of code 28. The cut text is read from the row of the
            // fourth file.
            const qsizetype remarksColumn = sheetRows[0].toArray().size() - 1;
            for (qsizetype r = 1; r < sheetRows.size(); ++r) {
                shown << sheetRows[r][0].toString();
                if (shown.back() == files[3])
                    cut = sheetRows[r][remarksColumn].toString();
            }
        }
        QCOMPARE(names, QStringList({"Сводка", "Анкета 28", "Анкета 28 (2)", "Анкета 28 (3)", "Анкета 28 (4)",
                                     "Переменные 28", "Разрезы 28", "Качество"}));
        QCOMPARE(shown, files);
        // 32767 characters is what an Excel cell can hold, and the closing mark is included in
        // that number, so the text itself is cut a little earlier.
        QCOMPARE(cut.size(), 32767);
        QVERIFY2(cut.startsWith(QString(1000, u'я')) && cut.endsWith(QStringLiteral("весь текст — в выгрузке CSV]")),
                 qPrintable(cut.right(100)));

        // One note on the split over sheets and one on the cut text, in this order. WriteXlsx
        // returns them to the caller and also puts them on the summary sheet.
        QCOMPARE(notes.size(), std::size_t(2));
        const QString summary = QString::fromUtf8(QJsonDocument(sheets[0]["rows"].toArray()).toJson());
        for (const std::string& note : notes)
            QVERIFY2(summary.contains(QString::fromStdString(note)), qPrintable(summary));
        QVERIFY2(QString::fromStdString(notes[0]).contains(QStringLiteral(
                     "на 4 листах по порядку: «Анкета 28», «Анкета 28 (2)», «Анкета 28 (3)», «Анкета 28 (4)»")),
                 notes[0].c_str());
        QVERIFY2(QString::fromStdString(notes[1]).contains(QStringLiteral("длиннее 32767 знаков")), notes[1].c_str());
    }

    // At Excel's own limit: 1 048 575 respondents fill the first sheet under its header, the next one starts the
    // second (a table of the territory alone, so that a million rows are written and read in seconds).
    void workbookSplitsAtExcelsRowLimit()
    {
        survey::Survey collected;
        survey::Table table = survey::MakeTable(30, *FindQuestionnaire(30));
        const auto territory = std::find_if(table.Variables.begin(), table.Variables.end(),
                                            [](const survey::Variable& v) { return v.Name == "territory"; });
        QVERIFY(territory != table.Variables.end());
        // Leaves a single column. The row needs only its Territory, and no answers have to be
        // filled in for cells to be made.
        table.Variables = {*territory};
        survey::Row row;
        row.Territory = 7;
        // One row more than fits under the header: a sheet has 1 048 576 rows and the header takes
        // one of them.
        table.Rows.assign(1048576, row);
        collected.Tables.emplace(30, std::move(table));
        QTemporaryDir folder;
        const QString path = folder.path() + "/out.xlsx";
        survey::WriteXlsx(collected, path.toStdString(), false);
        // With --rows the script reports the number of rows and the last row's number for each
        // sheet instead of the contents, which would be far too much to pass on as JSON.
        const Outcome o =
            Run(QStringLiteral(PYTHON3), {QStringLiteral(TESTS_DIR "/survey_results_tables.py"), "--rows", path});
        QVERIFY2(o.Status == 0, qPrintable(o.Err));
        const QJsonArray sheets = QJsonDocument::fromJson(o.OutBytes).array();
        QCOMPARE(sheets[1]["name"].toString(), QStringLiteral("Анкета 30"));
        QCOMPARE(sheets[1]["rows"].toInt(), 1048576);
        QCOMPARE(sheets[1]["last"].toInt(), 1048576);
        QCOMPARE(sheets[2]["name"].toString(), QStringLiteral("Анкета 30 (2)"));
        // The header is repeated and the one respondent left over follows it.
        QCOMPARE(sheets[2]["rows"].toInt(), 2);
    }

    // Folders dropped onto the program: the workbook and the report in the first folder, never over earlier ones.
    void droppedFoldersGetWorkbookAndReport()
    {
        QTemporaryDir folder;
        for (const char* name : {"14305512.dat", "14310050.dat"})
            QVERIFY(QFile::copy(fixture_ + "/pc1/" + name, folder.path() + "/" + name));
        // Paths without a command, as a desktop passes dropped folders. The status is 1 because
        // pc2 contains the broken file.
        const Outcome first = Tool({folder.path(), fixture_ + "/pc2"});
        QVERIFY2(first.Status == 1, qPrintable(Why_(first)));
        // The two copies in the first folder and the four files of pc2, the broken one included.
        QVERIFY2(first.Out.contains(QStringLiteral("Прочитано файлов: 6\n")), qPrintable(first.Out));
        QCOMPARE(FilesIn(folder.path()), QStringList({"14305512.dat", "14310050.dat", "report.html", "results.xlsx"}));
        const QByteArray workbook = ReadBytes(folder.path() + "/results.xlsx");
        // The second run finds results.xlsx and report.html in place and chooses names with -2
        // instead of asking for --force. Only the two pupils are given now, so no file is faulty
        // and the status is 0.
        const Outcome second = Tool({folder.path()});
        QVERIFY2(second.Status == 0, qPrintable(Why_(second)));
        QCOMPARE(FilesIn(folder.path()), QStringList({"14305512.dat", "14310050.dat", "report-2.html", "report.html",
                                                      "results-2.xlsx", "results.xlsx"}));
        QCOMPARE(ReadBytes(folder.path() + "/results.xlsx"), workbook);
        // Read from the second workbook: its summary has code 30 as the first questionnaire with 2
        // respondents, so it was made from this run's input and not copied from the earlier one.
        const QJsonArray summary = ReadBack(folder.path() + "/results-2.xlsx").array().first()["rows"].toArray();
        QCOMPARE(Strings(summary[1].toArray()), QStringList({"30", "Социальный опыт 6кл Обучающийся", "2"}));
    }
};

QTEST_MAIN(TestSurveyResults)
#include "tst_survey_results.moc"
