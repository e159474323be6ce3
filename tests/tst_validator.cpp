// The result-file validator on files made byte by byte: valid files of every questionnaire, one small file per
// kind of problem, and input that is no result file at all.
#include "catalogue/Catalogue.h"
#include "catalogue/Cp1251.h"
#include "catalogue/Profile.h"
#include "results/ResultFile.h"
#include "support/Validation.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <random>

using namespace Qt::StringLiterals;
using testing::Describe;

namespace {

// A result file as lines of code-page bytes, written out with CR LF after each.
using Lines = QList<QByteArray>;

// Russian literals in this source are UTF-16, while a result file holds one byte per character, so
// a free text has to pass through here before it is joined into a file's bytes.
QByteArray Cp(const QString& text) { return QByteArray::fromStdString(ToCp1251(text.toStdU16String())); }

QByteArray Join(const Lines& lines)
{
    // The last line gets its CR LF too, so an empty list gives no bytes at all, while a list with
    // one empty line gives a file of just CR LF.
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The lines joined with CR LF, but one line ended otherwise.
QByteArray JoinEndingOne(const Lines& lines, int line, const QByteArray& ending)
{
    QByteArray bytes;
    // The line is counted from 1 and the index from 0: JoinEndingOne(pupil, 3, "\n") changes the
    // ending after lines[2] and leaves the rest as Join would write them.
    for (qsizetype i = 0; i < lines.size(); ++i)
        bytes += lines[i] + (i + 1 == line ? ending : QByteArray("\r\n"));
    return bytes;
}

// The lines of a file that ends every line with CR LF.
Lines Split(const QByteArray& bytes)
{
    Lines lines;
    // Each turn steps past a CR LF, so the loop stops once the ending of the last line is
    // consumed. That final CR LF is a precondition: without it the search gives -1 and start would
    // go back to 1 instead of passing the end.
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        lines << bytes.mid(start, end - start);
        start = end + 2;
    }
    return lines;
}

// The lookup result is dereferenced unchecked, so the code must have a questionnaire. The rows for
// codes without one therefore build a bare Header, or put the answers of another code under it, as
// the row for code 21 does with those of 19.
const Questionnaire& Of(int code) { return *FindQuestionnaire(code); }

// The comma belongs to the prefix: a search for "4," must not hit the lines of question 44, which
// begin with "44,".
QByteArray Prefix(int position) { return QByteArray::number(position) + ','; }

// Answers that pass every check of the program and draw no warning: on each question what a careful respondent
// gives, including the free texts and the follow-up "Почему?" beside a choice.
Lines AnswerLines(int code)
{
    const std::vector<TQuestion>& records = Of(code).Records;
    Lines lines;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TQuestion& q = records[i];
        // Questions are numbered from 1 in the file and from 0 in Records. The blocks are written
        // in ascending order of question and of row, the order the validator insists on.
        const QByteArray p = Prefix(static_cast<int>(i) + 1);
        const int options = q.OptionCount();
        const bool freeLast = IsFreeText(q.Option(options));
        if (q.Kind() == qkSingle) {
            // Row 1 is the one real choice. The loop after it adds a text only at follow-up rows,
            // which may stand beside a choice without counting as a second one. The text has
            // quotes and a comma, so reading it back shows that the value runs to the end of the
            // line.
            lines << p + "1,1";
            for (int r = 2; r <= options; ++r)
                if (IsFollowUp(q.Option(r)))
                    lines << p + QByteArray::number(r) + ',' + Cp(u"потому что, \"так\" удобнее"_s);
        } else if (q.Kind() == qkMulti) {
            lines << p + "1,1";
            // With a single option the free text would be row 1, which the line above has already
            // ticked, and the file would hold the same row twice.
            if (freeLast && options > 1)
                lines << p + QByteArray::number(options) + ',' + Cp(u"своё, \"особое\"; и ещё, много запятых,,"_s);
        } else if (q.Kind() == qkScale) {
            for (int r = 1; r <= options; ++r)
                lines << p + QByteArray::number(r) + ',' + QByteArray::number((r - 1) % 6 + 1);
        } else if (q.Kind() == qkRank) {
            // A free-text last option takes a text in place of a rank, so the ranks run over the
            // options before it.
            const int ranked = freeLast ? options - 1 : options;
            for (int r = 1; r <= ranked; ++r)
                lines << p + QByteArray::number(r) + ',' + QByteArray::number(ranked + 1 - r);
            if (freeLast)
                lines << p + QByteArray::number(options) + ',' + Cp(u"другое занятие"_s);
        } else if (q.Kind() == qkMultiOptional) {
            // The second half of a pair stays empty, its first half is answered; the closing remarks get a text.
            if (i > 0 && records[i - 1].Kind() != qkMulti)
                lines << p + "1," + Cp(u"Спасибо,\tвсё понятно!"_s);
        } else if (q.Kind() == qkNoOrYes) {
            // Rows 2 and 3 are both "yes" answers, which may be combined. Row 1 is the "no" and
            // would contradict them.
            lines << p + "2,1" << p + "3,1";
        }
    }
    return lines;
}

Lines Header(int code, int ageCode, int territory, const QByteArray& date = "05.09.2024")
{
    return {date, QByteArray::number(code), QByteArray::number(ageCode), QByteArray::number(territory)};
}

// Takes the last age code the questionnaire accepts, which for code 30 is 17, so that the header
// draws no problem of its own.
Lines ValidFile(int code) { return Header(code, AgeCodesFor(code).back(), 7) + AnswerLines(code); }

// The 1-based line of the first line that begins with the text.
int LineOf(const Lines& lines, const QByteArray& start)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return static_cast<int>(i) + 1;
    // Zero means not found. WithBlock turns it into the index -1, and missingRow passes it on as
    // the expected line, where 0 stands for a problem of the file as a whole.
    return 0;
}

Lines WithoutBlock(Lines lines, int position)
{
    // The list is taken by value, so the caller's lines stay as they were and one valid file can
    // be the base of many rows. A question without lines leaves the copy unchanged.
    lines.removeIf([&](const QByteArray& line) { return line.startsWith(Prefix(position)); });
    return lines;
}

// Puts the lines in place of a question's block, where the block stood.
Lines WithBlock(Lines lines, int position, const Lines& block)
{
    // The place must be found before the block is removed, as afterwards nothing marks it. It
    // stays right because the removed lines all stood at or after it. For a question without a
    // block it is -1.
    int at = LineOf(lines, Prefix(position)) - 1;
    lines = WithoutBlock(lines, position);
    if (at < 0) // no block before: after the blocks of the questions before it
        for (at = static_cast<int>(lines.size()); at > 4; --at)
            if (lines[at - 1].split(',').value(0).toInt() < position)
                break;
    // Block lines come without their question number, as in {"1,1", "3,1"}; the prefix is added
    // here. Counting up from the start keeps their order, and an empty block simply leaves the
    // question unanswered.
    for (qsizetype i = 0; i < block.size(); ++i)
        lines.insert(at + i, Prefix(position) + block[i]);
    return lines;
}

Lines Replaced(Lines lines, int line, const QByteArray& text)
{
    // The line is counted from 1 and must exist. The number of lines does not change, so the line
    // numbers of everything below stay valid.
    lines[line - 1] = text;
    return lines;
}

// The 1-based position of the n-th question of a kind (n from 0) that also meets the condition.
int PositionOf(int code, std::u16string_view kind, const std::function<bool(int)>& also = {})
{
    const std::vector<TQuestion>& records = Of(code).Records;
    // The condition gets the index from 0, while the result is counted from 1. An empty function
    // counts as no condition, and 0 comes back when no question fits.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Kind() == kind && (!also || also(static_cast<int>(i))))
            return static_cast<int>(i) + 1;
    return 0;
}

// The second half of the first a/b pair of a questionnaire.
int PairSecondHalf(int code)
{
    // Closing remarks have the same kind as a second half, so the kind alone is not enough: a
    // multiple choice must stand directly before it.
    return PositionOf(code, qkMultiOptional,
                      [code](int i) { return i > 0 && Of(code).Records[std::size_t(i) - 1].Kind() == qkMulti; });
}

int WhyQuestion(int code)
{
    // The follow-up has to be option 7, since the rows built on this question write it as "7,".
    return PositionOf(code, qkSingle, [code](int i) { return IsFollowUp(Of(code).Records[std::size_t(i)].Option(7)); });
}

// Decoding replaces malformed bytes with U+FFFD, which encodes to other bytes than those read, so
// malformed text does not survive the round trip and compares unequal.
bool IsUtf8(const std::string& text) { return QString::fromUtf8(text).toStdString() == text; }

constexpr int Social6Pupil = 30;  // 44 single-choice statements
constexpr int Social6Parent = 28; // 44 statements and the closing remarks at position 45
constexpr int Additional = 10;    // every kind of question

} // namespace

// Qt Test runs a _data slot first and then the slot of the same name once for each row, where
// QFETCH reads the columns by name. A column's name and type must therefore agree in both.
// filesOnDisk has no table and runs once.
class TestValidator : public QObject {
    Q_OBJECT
private slots:
    void validFiles_data();
    void validFiles();
    void oneProblem_data();
    void oneProblem();
    void notAResultFile_data();
    void notAResultFile();
    void filesOnDisk();
    void datesNoSurveyCanHave_data();
    void datesNoSurveyCanHave();
};

void TestValidator::validFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (int code : QuestionnaireCodes())
        QTest::addRow("code %d", code) << Join(ValidFile(code));

    // The valid file answers the first half of the pair and leaves the second empty; this row
    // turns that round. The second half has no block to replace, so WithBlock places it after the
    // questions before the pair.
    const int pair = PairSecondHalf(Additional);
    QTest::newRow("pair answered on its second half only")
        << Join(WithBlock(WithBlock(ValidFile(Additional), pair - 1, {}), pair, {"2,1"}));
    // Statement 44 and the remarks at 45 stand in for each other: either may be missing, as in
    // these two rows, but leaving out both is an error in oneProblem_data().
    const Lines parent = ValidFile(Social6Parent);
    QTest::newRow("last statement left for the closing remarks") << Join(WithoutBlock(parent, 44));
    QTest::newRow("statements answered, no remarks") << Join(WithoutBlock(parent, 45));
    QTest::newRow("the answer that says no")
        << Join(WithBlock(ValidFile(Additional), PositionOf(Additional, qkNoOrYes), {"1,1"}));
    // The text in row 3 is a full answer by itself, so row 1 is not ticked. Both together give a
    // warning in oneProblem_data().
    QTest::newRow("free-text alternative of a single choice")
        << Join(WithBlock(ValidFile(Additional), 33, {"3," + Cp(u"в частном кружке"_s)}));
    // This row and the next take the ends of the accepted ranges: ages 14 and 17, territories 1
    // and 40. Their neighbours 18, 0 and 41 are errors in oneProblem_data().
    QTest::newRow("leap day, first territory")
        << Join(Header(Social6Pupil, 14, 1, "29.02.2024") + AnswerLines(Social6Pupil));
    QTest::newRow("new year's eve, last territory")
        << Join(Header(Social6Pupil, 17, 40, "31.12.2023") + AnswerLines(Social6Pupil));
    QTest::newRow("1st school year without kindergarten, other age") << Join(Header(22, 9, 12) + AnswerLines(22));
    QTest::newRow("10 MB remarks") << Join(WithBlock(parent, 45, {"1," + QByteArray(10 << 20, 'a')}));
    // Russian text in code page 1251 that has the signs and letters of other encodings' bytes: quotes, dashes, Ё, and
    // the letters Р and С before signs, as UTF-8 would have them.
    QTest::newRow("signs and Ё in the remarks") << Join(WithBlock(parent, 45, {"1," + Cp(u"«Ёлка» — №3, Р«С»Р«С»"_s)}));
    QTest::newRow("every character of the code page in the remarks") << [&] {
        QByteArray text = "\t";
        // Byte 0x98 is unassigned in code page 1251 and 0x7F is DEL; both have error rows of their
        // own. The tab in front is the one control character here, as a free text may contain it.
        for (int b = 0x20; b < 0x100; ++b)
            if (b != 0x98 && b != 0x7F)
                text += char(b);
        return Join(WithBlock(parent, 45, {"1," + text}));
    }();
}

void TestValidator::validFiles()
{
    QFETCH(QByteArray, bytes);
    // The explicit length keeps NUL bytes from ending the input early, and the string_view selects
    // the overload that checks bytes in memory. A path would select the one that reads a file.
    const results::CheckedFile checked = results::CheckResultFile(std::string_view(bytes.data(), bytes.size()));
    QVERIFY2(checked.problems.empty(), qPrintable(Describe(checked)));
    QVERIFY(!checked.HasErrors());
    QVERIFY(!checked.HasWarnings());

    // The respondent as read: the header and every answer line, whole, free texts with their commas included.
    const Lines lines = Split(bytes);
    auto line = [&](int n) { return lines[n - 1]; };
    const results::Respondent& r = checked.respondent;
    QCOMPARE(QByteArray::fromStdString(r.date), line(1));
    // Padding to two and four digits rebuilds the date as written: day 5 and month 9 of 2024 give
    // 05.09.2024. A swapped day and month would show here.
    QCOMPARE(
        u"%1.%2.%3"_s.arg(r.day, 2, 10, QChar(u'0')).arg(r.month, 2, 10, QChar(u'0')).arg(r.year, 4, 10, QChar(u'0')),
        QString::fromLatin1(line(1)));
    QCOMPARE(QByteArray::number(r.code), line(2));
    QCOMPARE(QByteArray::number(r.ageCode), line(3));
    QCOMPARE(QByteArray::number(r.territory), line(4));
    Lines answers;
    // Each answer is rebuilt from its parts, encoded again and compared with the line it claims to
    // come from, which checks its question, row, value and line number together.
    for (const results::Answer& a : r.answers) {
        QCOMPARE(line(a.line), QByteArray::number(a.question) + ',' + QByteArray::number(a.row) + ',' +
                                   QByteArray::fromStdString(ToCp1251(a.value)));
        answers << line(a.line);
    }
    // Comparing the collected lines with everything after the header shows that no answer was
    // dropped, repeated or reordered, which the loop alone would not notice.
    QCOMPARE(answers, lines.mid(4));
}

void TestValidator::oneProblem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("key");

    const Lines pupil = ValidFile(Social6Pupil);
    const Lines parent = ValidFile(Social6Parent);
    const Lines additional = ValidFile(Additional);
    const QByteArray pupilBytes = Join(pupil);
    const int remarks = LineOf(parent, "45,");
    auto errorRow = [](const char* name, const QByteArray& bytes, int line, const QString& key) {
        QTest::newRow(name) << bytes << line << false << key;
    };

    // Bytes and line ends.
    errorRow("empty file", "", 0, u"пуст"_s);
    errorRow("UTF-8 byte-order mark", "\xEF\xBB\xBF" + pupilBytes, 1, u"BOM"_s);
    errorRow("unassigned byte 0x98", Join(Replaced(parent, remarks, "45,1,abc\x98")), remarks, u"0x98"_s);
    // A hex escape takes in every hex digit after it. The z ends it after 01; a letter from a to f
    // in that place would become part of the escape.
    errorRow("control character", Join(Replaced(parent, remarks, "45,1,a\x01z")), remarks, u"0x01"_s);
    errorRow("DEL", Join(Replaced(parent, remarks, "45,1,a\x7Fz")), remarks, u"0x7F"_s);
    errorRow("line ended by LF", JoinEndingOne(pupil, 3, "\n"), 3, u"одним LF"_s);
    errorRow("every line ended by LF", QByteArray(pupilBytes).replace("\r\n", "\n"), 1, u"ещё 47 строк"_s);
    errorRow("line ended by CR", JoinEndingOne(pupil, 1, "\r"), 1, u"одним CR"_s);
    errorRow("last line without CR LF", pupilBytes.chopped(2), static_cast<int>(pupil.size()), u"не завершена"_s);

    // Header.
    errorRow("no header but the date", "05.09.2024\r\n", 0, u"1 строка"_s);
    errorRow("three header lines", Join(pupil.mid(0, 3)), 0, u"3 строки"_s);
    for (const char* date : {"5.9.2024", "05-09-2024", "05.09.24", "", "05.09.2024 ", "2024.09.05"})
        errorRow(qPrintable(u"date "_s + QString::fromLatin1(date)), Join(Replaced(pupil, 1, date)), 1,
                 u"дд.мм.гггг"_s);
    // Has the length and the dots of a real date, so it is the digits that fail. The message must
    // quote the text decoded from the code page.
    errorRow("date in letters", Join(Replaced(pupil, 1, Cp(u"пя.се.двад"_s))), 1, u"«пя.се.двад»"_s);
    // Well formed, but not in the calendar: 2023 is no leap year, April has 30 days, and the
    // others have a zero or a 13 where no such day, month or year exists.
    for (const char* date : {"29.02.2023", "31.04.2024", "00.01.2024", "01.13.2024", "01.00.2024", "01.01.0000"})
        errorRow(qPrintable(u"no such date "_s + QString::fromLatin1(date)), Join(Replaced(pupil, 1, date)), 1,
                 u"не бывает"_s);
    errorRow("code 15 has no questionnaire", Join(Header(15, 1, 3)), 2, u"анкеты нет"_s);
    errorRow("code 21 has no questionnaire", Join(Header(21, 1, 3) + AnswerLines(19)), 2, u"Социальный опыт ДОУ"_s);
    errorRow("code 24 has no questionnaire", Join(Header(24, 2, 3)), 2, u"«Обучающийся»"_s);
    for (const char* code : {"9", "37", "99", "0", "99999999999999999999999"})
        errorRow(qPrintable(u"unknown code "_s + QString::fromLatin1(code)), Join(Replaced(pupil, 2, code)), 2,
                 u"от 10 до 36"_s);
    // Several of these would be 30 to a lenient number parser. A number has to be written in its
    // one plain form, and the message has to say so.
    for (const char* code : {"030", "+30", " 30", "30 ", "3O", "-30"})
        errorRow(qPrintable(u"code written as "_s + QString::fromLatin1(code)), Join(Replaced(pupil, 2, code)), 2,
                 u"ведущих нулей"_s);
    errorRow("empty code", Join(Replaced(pupil, 2, "")), 2, u"пуста"_s);
    errorRow("age asked of pupils but not given", Join(Replaced(pupil, 3, "1")), 3, u"коды 14–17"_s);
    errorRow("age of another school year", Join(Replaced(pupil, 3, "18")), 3, u"«14 лет (9 класс)»"_s);
    errorRow("age given where none is asked", Join(Replaced(additional, 3, "2")), 3, u"только код 1"_s);
    // The accepted ages depend on the code: 22 takes 2 to 9, so 10 is an error here although it is
    // an age code known elsewhere.
    errorRow("age of the 4th year with the 1st", Join(Header(22, 10, 1) + AnswerLines(22)), 3, u"коды 2–9"_s);
    errorRow("age code 0", Join(Replaced(pupil, 3, "0")), 3, u"Код возраста 0 не бывает"_s);
    errorRow("huge age code", Join(Replaced(pupil, 3, "123456789012345678901234567890")), 3, u"не бывает"_s);
    errorRow("age code 015", Join(Replaced(pupil, 3, "015")), 3, u"ведущих нулей"_s);
    for (const char* territory : {"0", "41", "99999999999999999999"})
        errorRow(qPrintable(u"territory "_s + QString::fromLatin1(territory)), Join(Replaced(pupil, 4, territory)), 4,
                 u"от 1 до 40"_s);
    errorRow("territory 07", Join(Replaced(pupil, 4, "07")), 4, u"ведущих нулей"_s);

    // Answer lines one by one. Lines are added after the valid ones or take their place, so that each file has
    // exactly one fault.
    errorRow("empty line after the answers", pupilBytes + "\r\n", static_cast<int>(pupil.size()) + 1,
             u"Пустая строка"_s);
    errorRow("line without commas", Join(pupil + Lines{"44-5-1"}), 49, u"не строка ответа"_s);
    errorRow("line with one comma", Join(pupil + Lines{"44,5"}), 49, u"не строка ответа"_s);
    errorRow("question number with a leading zero", Join(pupil + Lines{"044,5,1"}), 49, u"номер вопроса «044»"_s);
    errorRow("question number in letters", Join(pupil + Lines{"x,5,1"}), 49, u"номер вопроса «x»"_s);
    errorRow("row number empty", Join(pupil + Lines{"44,,1"}), 49, u"номер варианта «»"_s);
    errorRow("question 0", Join(pupil.mid(0, 4) + Lines{"0,1,1"} + pupil.mid(4)), 5, u"нет вопроса 0"_s);
    errorRow("question after the last", Join(pupil + Lines{"45,1,1"}), 49, u"в ней 44 вопроса"_s);
    errorRow("huge question number", Join(pupil + Lines{"99999999999999999999999999,1,1"}), 49, u"нет вопроса"_s);
    errorRow("row after the last option", Join(WithBlock(pupil, 1, {"1,1", "6,1"})), 6, u"вариантов у него 5"_s);
    errorRow("row 15", Join(WithBlock(pupil, 1, {"1,1", "15,1"})), 6, u"нет варианта 15"_s);
    errorRow("row 0", Join(WithBlock(pupil, 1, {"0,1", "1,1"})), 5, u"нет варианта 0"_s);
    errorRow("row of the remarks after its one option", Join(WithBlock(parent, 45, {"1," + Cp(u"текст"_s), "2,1"})),
             remarks + 1, u"вариант у него один"_s);
    // This was the only answer to question 1, yet one problem is expected: a line with a bad value
    // must not lead to a second report that the question has no answer.
    errorRow("check box with the value 2", Join(Replaced(pupil, 5, "1,1,2")), 5, u"только «1»"_s);
    errorRow("check box with an empty value", Join(Replaced(pupil, 5, "1,1,")), 5, u"только «1»"_s);
    errorRow("check box with a text", Join(Replaced(pupil, 5, Cp(u"1,1,да"_s))), 5, u"«да»"_s);
    const int scale = PositionOf(Additional, qkScale);
    const int scaleLine = LineOf(additional, Prefix(scale));
    errorRow("scale item 7 of 6", Join(Replaced(additional, scaleLine, Prefix(scale) + "1,7")), scaleLine,
             u"от 1 до 6"_s);
    errorRow("scale item 0", Join(Replaced(additional, scaleLine, Prefix(scale) + "1,0")), scaleLine, u"«0»"_s);
    errorRow("scale item 01", Join(Replaced(additional, scaleLine, Prefix(scale) + "1,01")), scaleLine, u"«01»"_s);
    errorRow("scale item as text", Join(Replaced(additional, scaleLine, Prefix(scale) + Cp(u"1,важно"_s))), scaleLine,
             u"номером пункта"_s);
    errorRow("same line twice", Join(WithBlock(pupil, 2, {"1,1", "1,1"})), 7, u"уже записан в строке 6"_s);
    {
        Lines twice = additional;
        // The insertion index counts from 0, so the 1-based scaleLine means directly after that
        // line. The new line repeats row 1 with the value 2, which counts as a duplicate although
        // the values differ.
        twice.insert(scaleLine, Prefix(scale) + "1,2");
        errorRow("same row twice with another value", Join(twice), scaleLine + 1,
                 u"вариант 1 уже записан в строке "_s + QString::number(scaleLine));
    }
    {
        Lines swapped = pupil;
        swapped.swapItemsAt(5, 6);
        errorRow("blocks swapped", Join(swapped), 7, u"не на своём месте"_s);
        Lines moved = pupil;
        moved.move(4, 10);
        errorRow("block moved down", Join(moved), 11, u"в строке 10, уже стоит ответ на вопрос 7, вариант 1"_s);
        Lines rows = additional;
        // The age line of this file is "1" without a comma, so the search passes over the header
        // and finds row 1 of question 1.
        const int rank = LineOf(rows, "1,");
        rows.swapItemsAt(rank - 1, rank);
        errorRow("rows of a block in reverse", Join(rows), rank + 1, u"вопрос 1, вариант 2"_s);
    }

    // Questions as a whole: the checks on leaving a screen.
    errorRow("single choice without answer", Join(WithoutBlock(pupil, 3)), 7, u"Нет ответа на вопрос 3 (Вопрос 3.)"_s);
    errorRow("three questions without answer", Join(WithoutBlock(WithoutBlock(WithoutBlock(pupil, 3), 4), 5)), 7,
             u"вопросы 3–5"_s);
    errorRow("last question without answer", Join(WithoutBlock(pupil, 44)), 0, u"вопрос 44"_s);
    errorRow("header only", Join(Header(Social6Pupil, 15, 1)), 0, u"вопросы 1–44"_s);
    // The condition leaves out the first half of a pair, whose absence is judged together with the
    // second half and worded differently.
    const int multi = PositionOf(Additional, qkMulti, [](int i) {
        return Of(Additional).Records[std::size_t(i) + 1].Kind() != qkMultiOptional;
    });
    // A missing block is reported where it would stand: on the line of the next block.
    auto missingRow = [](const char* name, const Lines& lines, int position, const QString& key) {
        QTest::newRow(name) << Join(lines) << LineOf(lines, Prefix(position + 1)) << false << key;
    };
    missingRow("multiple choice without answer", WithoutBlock(additional, multi), multi,
               u"Нет ответа на вопрос "_s + QString::number(multi));
    const int noOrYes = PositionOf(Additional, qkNoOrYes);
    missingRow("no-or-yes without answer", WithoutBlock(additional, noOrYes), noOrYes,
               u"Нет ответа на вопрос "_s + QString::number(noOrYes));
    missingRow("ranking without answer", WithoutBlock(additional, 1), 1, u"Нет ответа на вопрос 1 (Вопрос 1.)"_s);
    missingRow("rating grid without answer", WithoutBlock(additional, scale), scale,
               u"Нет ответа на вопрос "_s + QString::number(scale));
    errorRow("no together with yes", Join(WithBlock(additional, noOrYes, {"1,1", "4,1"})),
             LineOf(additional, Prefix(noOrYes)) + 1, u"отмечен и вариант 1 («нет, не испытывает»), и вариант 4"_s);
    {
        Lines first = additional;
        // The first row's line is gone, so row 2 now stands at scaleLine, and the gap is reported
        // at the start of what is left of the block.
        first.removeAt(scaleLine - 1);
        errorRow("rating grid without its first row", Join(first), scaleLine, u"не выбран ответ у варианта 1:"_s);
        Lines grid = additional;
        // Row 1 has index scaleLine - 1, so scaleLine + 2 is row 4. Its removal moves row 7 from
        // scaleLine + 5 to scaleLine + 4, which the next call takes out. The order of the two
        // calls matters.
        grid.removeAt(scaleLine + 2);
        grid.removeAt(scaleLine + 4);
        errorRow("rating grid with two rows missing", Join(grid), scaleLine, u"у вариантов 4, 7"_s);
    }
    const int rankLine = LineOf(additional, "1,");
    {
        Lines ranks = additional;
        ranks.removeAt(rankLine + 1);
        errorRow("ranking with one rank missing", Join(ranks), rankLine, u"не проставлен ранг у варианта 3"_s);
    }
    // Row 1 already has rank 7, so giving it to row 2 also leaves rank 6 unused. The validator is
    // expected to report the doubled rank and not the unused one.
    errorRow("rank given twice", Join(Replaced(additional, rankLine + 1, "1,2,7")), rankLine + 1,
             u"ранг 7 стоит и у варианта 1, и у варианта 2"_s);
    const int pair = PairSecondHalf(Additional);
    // The second half is empty in the valid file already, so removing the first leaves the pair
    // without any answer. The position passed is the second half's, so the report is expected at
    // the block after the whole pair.
    missingRow("pair with neither half", WithoutBlock(additional, pair - 1), pair,
               u"ни на вопрос "_s + QString::number(pair - 1));
    errorRow("neither the last statement nor the remarks", Join(WithoutBlock(WithoutBlock(parent, 44), 45)), 0,
             u"ни на вопрос 44 (Вопрос 44.), ни на вопрос 45 (Замечания и предложения)"_s);

    // Warnings: what the program saves when a respondent toggles check boxes with the space bar, and what a
    // respondent may give that an evaluator should notice.
    auto warningRow = [](const char* name, const QByteArray& bytes, int line, const QString& key) {
        QTest::newRow(name) << bytes << line << true << key;
    };
    warningRow("two rows of a single choice", Join(WithBlock(pupil, 1, {"1,1", "3,1"})), 6,
               u"отмечены варианты 1, 3"_s);
    warningRow("a single choice and its free-text alternative", Join(WithBlock(additional, 33, {"1,1", "3,x"})),
               LineOf(additional, "33,") + 1, u"допускает один ответ"_s);
    const int why = WhyQuestion(Additional);
    warningRow("only the follow-up of a single choice", Join(WithBlock(additional, why, {"7," + Cp(u"просто так"_s)})),
               LineOf(additional, Prefix(why)), u"отмечен только вариант 7 («Почему?»)"_s);
    // An empty value is a warning for a free text, whereas for a check box it is an error, as in
    // the row "check box with an empty value".
    warningRow("free text ticked without text", Join(Replaced(parent, remarks, "45,1,")), remarks,
               u"«Комментарий:»), а текст к нему пуст"_s);
    warningRow("free text of blanks", Join(Replaced(parent, remarks, "45,1, \t ")), remarks, u"одних пробелов"_s);
    // A file re-saved in another encoding: its numbers read alike, its texts come out garbled.
    const QString thanks = u"Спасибо за анкету"_s;
    // None of the letters in this phrase has the byte 0x98 in UTF-8. A capital И would have it,
    // and the file would then fail with the error for an unassigned byte.
    warningRow("remarks re-saved in UTF-8", Join(Replaced(parent, remarks, "45,1," + thanks.toUtf8())), remarks,
               u"в UTF-8 строка читается как «45,1,Спасибо за анкету»"_s);
    {
        QStringEncoder dos("IBM866");
        const QByteArray text = dos.encode(thanks);
        // A failed check returns from this function, and the rows after it would not be added.
        QVERIFY(!dos.hasError());
        // The garbled follow-up keeps "1,1" beside it; without that the file would also draw the
        // warning that only the follow-up is ticked. Two garbled texts make one problem, which
        // counts the other line at its end.
        const Lines twice = WithBlock(WithBlock(additional, 33, {"3," + text}), why, {"1,1", "7," + text});
        warningRow("two free texts re-saved in code page 866", Join(twice), LineOf(twice, Prefix(why)) + 1,
                   u"в кодовой странице 866 строка читается как «"_s + QString::number(why) +
                       u",7,Спасибо за анкету»); так же ещё 1 строка"_s);
    }
    warningRow("both halves of a pair", Join(WithBlock(additional, pair, {"1,1"})),
               LineOf(WithBlock(additional, pair, {"1,1"}), Prefix(pair)), u"обе половины пары"_s);
}

void TestValidator::oneProblem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(bool, warning);
    QFETCH(QString, key);
    const results::CheckedFile checked = results::CheckResultFile(std::string_view(bytes.data(), bytes.size()));
    // Exactly one problem is required, so a check that starts to report a side effect of a fault
    // as well fails here even when the expected message is present.
    QVERIFY2(checked.problems.size() == 1, qPrintable(Describe(checked)));
    const results::Problem& problem = checked.problems.front();
    QVERIFY2(problem.line == line && (problem.severity == results::Severity::Warning) == warning &&
                 QString::fromStdString(problem.message).contains(key),
             qPrintable(
                 u"expected line %1, %2 with \"%3\"; got\n"_s.arg(line).arg(warning ? u"warning"_s : u"error"_s, key) +
                 Describe(checked)));
    QVERIFY(IsUtf8(problem.message));
    QCOMPARE(checked.HasErrors(), !warning);
    QCOMPARE(checked.HasWarnings(), warning);
}

void TestValidator::notAResultFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstKey"); // part of the first problem's message

    // The seed is fixed and the generator's sequence is set by the C++ standard, so the garbage is
    // the same on every run and a failure can be repeated.
    std::mt19937 random(20261222);
    QByteArray garbage(1 << 20, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random());
    QTest::newRow("binary garbage") << garbage << u""_s;
    // There is no line end in these bytes, so they are one line of a megabyte, and the message has
    // to count them as such.
    QTest::newRow("NUL bytes") << QByteArray(1 << 20, '\0') << u"1 строка"_s;
    QTest::newRow("a 10 MB line") << QByteArray(10 << 20, 'x') << u"1 строка"_s;
    // Over five million empty lines, far more than the list may hold. The message that there are
    // more problems is expected first in the list, ahead of the ones listed.
    QTest::newRow("only CR LF") << QByteArray("\r\n").repeated(5 << 20) << u"Нарушений больше"_s;
    QTest::newRow("only LF") << QByteArray(1 << 20, '\n') << u"Нарушений больше"_s;
    QTest::newRow("only CR") << QByteArray(1 << 20, '\r') << u"Нарушений больше"_s;
    QTest::newRow("huge numbers everywhere")
        << QByteArray("99999999999999999999.99.9999\r\n99999999999999999999\r\n99999999999999999999999\r\n"
                      "999999999999999999999\r\n99999999999999999999,99999999999999999999,99999999999999999\r\n")
        << u""_s;
    QTest::newRow("a 10 MB number as the code") << "05.09.2024\r\n" + QByteArray(10 << 20, '3') + "\r\n15\r\n7\r\n"
                                                << u""_s;
    QTest::newRow("a 10 MB question number") << Join(ValidFile(Social6Pupil)) + QByteArray(10 << 20, '4') + ",1,1\r\n"
                                             << u""_s;
    QTest::newRow("10 MB of commas") << Join(ValidFile(Social6Pupil)) + QByteArray(10 << 20, ',') + "\r\n" << u""_s;
    // The valid file ticks row 1 of question 44, so the first added line is a second row and each
    // one after it a duplicate. This puts over a million problems before the limit.
    QTest::newRow("the same answer a million times")
        << Join(ValidFile(Social6Pupil)) + QByteArray("44,5,1\r\n").repeated(1 << 20) << u"Нарушений больше"_s;
    QTest::newRow("header lines missing") << QByteArray("30\r\n15\r\n1,1,1\r\n2,1,1\r\n") << u""_s;
}

// Nothing that is not a result file makes the validator fail or take long: it reports errors, in line order,
// and stops listing them after 200.
void TestValidator::notAResultFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstKey);
    const results::CheckedFile checked = results::CheckResultFile(std::string_view(bytes.data(), bytes.size()));
    QVERIFY(checked.HasErrors());
    QVERIFY(checked.problems.size() <= results::MaxProblems);
    // The strict comparison allows several problems on one line; what must not happen is that a
    // line number goes down.
    QVERIFY(std::is_sorted(checked.problems.begin(), checked.problems.end(),
                           [](const auto& a, const auto& b) { return a.line < b.line; }));
    for (const results::Problem& p : checked.problems)
        QVERIFY2(IsUtf8(p.message) && p.line >= 0, p.message.c_str());
    QVERIFY2(QString::fromStdString(checked.problems.front().message).contains(firstKey),
             qPrintable(Describe(checked)));
}

// Dates no survey can have, from a survey computer whose clock was wrong: before the program was in use, or still to
// come (a day's grace for a survey computer in a time zone ahead); the validator's today is 21.12.2026 here.
void TestValidator::datesNoSurveyCanHave_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QString>("key"); // of the warning, or empty for none
    QTest::newRow("a wrong clock's 2001") << QByteArray("01.01.2001") << u"раньше 01.01.2020"_s;
    QTest::newRow("the day before the first") << QByteArray("31.12.2019") << u"раньше 01.01.2020"_s;
    QTest::newRow("the first day") << QByteArray("01.01.2020") << QString();
    // The boundary lies between one and two days ahead: with today at 21.12.2026, the 22nd passes
    // and the 23rd draws the warning.
    QTest::newRow("today") << QByteArray("21.12.2026") << QString();
    QTest::newRow("tomorrow, in a time zone ahead") << QByteArray("22.12.2026") << QString();
    QTest::newRow("the day after tomorrow") << QByteArray("23.12.2026") << u"ещё не наступила (сегодня 21.12.2026)"_s;
    QTest::newRow("a wrong clock's 2035") << QByteArray("05.05.2035") << u"ещё не наступила"_s;
}

void TestValidator::datesNoSurveyCanHave()
{
    QFETCH(QByteArray, date);
    QFETCH(QString, key);
    // Today is a replaceable function shared by the whole program, so it is kept here and put back
    // right after the check. The checks that follow return when they fail, and a restore placed
    // after them would be skipped, leaving the tests that run later with the false date.
    const auto realToday = results::Today;
    results::Today = [] { return results::Date{2026, 12, 21}; };
    const QByteArray bytes = Join(Header(Social6Pupil, 14, 1, date) + AnswerLines(Social6Pupil));
    const results::CheckedFile checked = results::CheckResultFile(std::string_view(bytes.data(), bytes.size()));
    results::Today = realToday;
    if (key.isEmpty()) {
        QVERIFY2(checked.problems.empty(), qPrintable(Describe(checked)));
        return;
    }
    QVERIFY2(checked.problems.size() == 1 && checked.problems[0].line == 1 && !checked.HasErrors() &&
                 QString::fromStdString(checked.problems[0].message).contains(key),
             qPrintable(Describe(checked)));
    QCOMPARE(checked.respondent.date, date.toStdString()); // the file stays in the tables
}

void TestValidator::filesOnDisk()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::filesystem::path path = folder.filePath(u"14305512.dat"_s).toStdString();
    const results::CheckedFile missing = results::CheckResultFile(path);
    QCOMPARE(missing.problems.size(), std::size_t(1));
    QCOMPARE(missing.problems[0].line, 0);
    QVERIFY(QString::fromStdString(missing.problems[0].message).contains(u"Не удалось прочитать"_s));

    const results::CheckedFile directory = results::CheckResultFile(std::filesystem::path(folder.path().toStdString()));
    QCOMPARE(directory.problems.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(directory.problems[0].message).contains(u"папка"_s));

    QFile file(QString::fromStdString(path.string()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Join(ValidFile(Social6Parent)));
    // Closing flushes what QFile still buffers; the validator opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    const results::CheckedFile written = results::CheckResultFile(path);
    QVERIFY2(written.problems.empty(), qPrintable(Describe(written)));
    QCOMPARE(written.respondent.code, Social6Parent);

    // The tests' helper over a folder: it passes with warnings, fails on an error and names the file.
    const std::filesystem::path folderPath = folder.path().toStdString();
    QString report;
    QFile warned(folder.filePath(u"14305513.dat"_s));
    QVERIFY(warned.open(QIODevice::WriteOnly));
    warned.write(Join(WithBlock(ValidFile(Social6Pupil), 1, {"1,1", "2,1"})));
    warned.close();
    // The folder now holds one valid file and one with a warning, and has to pass. The broken file
    // may be written only after this check, since the same folder must then fail.
    QVERIFY2(testing::SavedFilesPassValidator(folderPath, &report), qPrintable(report));
    QFile broken(folder.filePath(u"14305514.dat"_s));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(Join(WithoutBlock(ValidFile(Social6Pupil), 2)));
    broken.close();
    QVERIFY(!testing::SavedFilesPassValidator(folderPath, &report));
    QVERIFY2(report.startsWith(u"14305514.dat:\n6: ошибка: Нет ответа на вопрос 2"_s), qPrintable(report));
    QCOMPARE(testing::ValidatorProblems(folderPath / "14305513.dat"),
             QStringList{u"6: предупреждение: Вопрос 1 (Вопрос 1.) допускает один ответ, а отмечены варианты 1, 2: "
                         u"какой из них имел в виду респондент, неизвестно."_s});
}

// This main creates no application object, as nothing here needs an event loop. The moc file is
// included because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_APPLESS_MAIN(TestValidator)
#include "tst_validator.moc"
