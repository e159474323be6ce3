#include "results/ResultFile.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Cp1251.h"
#include "catalogue/Display.h"
#include "catalogue/Profile.h"
#include "files/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <tuple>

namespace results {

namespace {

// How much of a line a message quotes.
constexpr std::size_t QuoteLength = 40;
// HeaderLine has one case for each of these lines; a change here needs a change there and in the
// message about a short file.
constexpr int HeaderLineCount = 4;
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// ---- Text ----

bool IsControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// A piece of a line as a message shows it: in guillemets, decoded, control characters as U+FFFD, long text cut.
std::string Quote(std::string_view bytes)
{
    // The cut is made in bytes, which is also a cut in characters: code page 1251 has one byte for
    // each, so no character is split.
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size() && i < QuoteLength; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += IsControl(byte) ? u'\uFFFD' : Cp1251Char(byte).value_or(u'\uFFFD');
    }
    return "«" + files::Utf8(text) + (bytes.size() > QuoteLength ? "…»" : "»");
}

std::string Quote(std::u16string_view text) { return "«" + files::Utf8(text) + "»"; }

// A decoded line as a message shows it, long text cut.
std::string QuoteCut(std::u16string_view text)
{
    return "«" + files::Utf8(text.substr(0, QuoteLength)) + (text.size() > QuoteLength ? "…»" : "»");
}

std::string Num(long long n) { return std::to_string(n); }

// The Russian noun form for a count: 1 строка, 2 строки, 5 строк.
std::string Plural(long long n, const char* one, const char* few, const char* many)
{
    // The teens are tested before the last digit, because they break its rule: 12 ends in 2 but
    // takes the "many" form, while 22 takes "few". Using n % 100 covers 111 to 114 as well.
    const long long tens = n % 100, units = n % 10;
    if (tens >= 11 && tens <= 14)
        return many;
    if (units == 1)
        return one;
    if (units >= 2 && units <= 4)
        return few;
    return many;
}

// Ascending numbers as ranges: "1", "14–17", "2, 5–7".
std::string Ranges(const std::vector<int>& numbers)
{
    // Expects ascending numbers without repeats. For 2, 5, 6, 7 the first pass finds no neighbour
    // and writes "2"; the second moves j from 5 to 7 and writes "5–7". Two neighbours also become
    // a range: "5–6".
    std::string out;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += Num(numbers[i]);
        if (j > i)
            out += "–" + Num(numbers[j]);
        i = j + 1;
    }
    return out;
}

// Numbers as a list: "1, 3, 4".
std::string List(const std::vector<int>& numbers)
{
    std::string out;
    for (int n : numbers)
        out += (out.empty() ? "" : ", ") + Num(n);
    return out;
}

// ---- Dates ----

// Days from 1970-01-01 of a date of the Gregorian calendar.
long long DayNumber(const Date& d)
{
    // The year is taken to begin in March, so January and February belong to the year before and a
    // leap day falls at the year's very end, where it shifts no other month.
    const int y = d.month <= 2 ? d.year - 1 : d.year;
    // An era is 400 years, after which the calendar repeats; it has 146097 days. Subtracting 399
    // from a negative year makes the division round down instead of towards zero.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // The day of the March-based year: (153 * m + 2) / 5 is the number of days before month m,
    // with March as 0. April gives 155 / 5 = 31 and May 308 / 5 = 61.
    const long long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    // 719468 is the count for 1970-01-01 itself. That date has y = 1969, era 4, yoe 369 and doy
    // 306, so 584388 + 134685 + 92 - 3 + 306 = 719468, and the result is 0.
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

std::string DateText(const Date& d)
{
    // "dd.mm.yyyy" takes 10 characters and the terminator; snprintf would cut a longer text
    // instead of writing past the end.
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

Date LocalToday()
{
    const std::time_t now = std::time(nullptr);
    // Both calls fill this local structure, not the shared one of std::localtime. Their arguments
    // come in opposite orders.
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// ---- Other encodings ----

// What a line's bytes say of the encoding they were written in.
struct Encoding {
    bool Utf8 = true;     // every byte above 0x7F stands in a whole UTF-8 sequence
    int CyrillicUtf8 = 0; // of them, two-byte sequences of the letters А–я, Ё and ё
    int High = 0;         // bytes above 0x7F
    int Cp866Letters = 0; // bytes 0x80–0xAF: А–Я and а–п in code page 866, signs and rare letters in 1251
};

Encoding EncodingOf(std::string_view text)
{
    // Two passes: the first steps over whole sequences to test for UTF-8, the second counts single
    // bytes for the code page 866 test. A line of plain ASCII keeps Utf8 true, which is why
    // LooksUtf8 also asks for Cyrillic letters.
    Encoding e;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The length by the lead byte. 0x80–0xBF only continue a sequence, 0xC0 and 0xC1 could
        // only begin overlong forms, and 0xF5 and above would pass U+10FFFF; all of these give 0.
        const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        // A sequence cut off by the end of the line is not whole, and this test also keeps the
        // loop below from reading past the end.
        bool whole = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            // One broken sequence settles the matter for the line, but the walk goes on from the
            // next byte.
            e.Utf8 = false;
            ++i;
            continue;
        }
        // Only two-byte sequences are decoded, since the Cyrillic letters all have that length;
        // the others give 0, outside the ranges below. D0 9F gives 0x10 << 6 | 0x1F = 0x41F, the
        // letter П.
        const char32_t cp = length == 2 ? (c & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F) : 0;
        if ((cp >= 0x410 && cp <= 0x44F) || cp == 0x401 || cp == 0x451)
            ++e.CyrillicUtf8;
        i += length;
    }
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        e.High += c >= 0x80;
        e.Cp866Letters += c >= 0x80 && c <= 0xAF;
    }
    return e;
}

// Russian text saved in UTF-8: valid UTF-8 with three Cyrillic letters at least. Read as code page 1251 each letter is
// "Р" or "С" and a sign, which no Russian text is made of.
bool LooksUtf8(const Encoding& e) { return e.Utf8 && e.CyrillicUtf8 >= 3; }

// Russian text saved in code page 866 (DOS): most of its letters are bytes 0x80–0xAF, which Russian text in 1251
// hardly has (quotes, dashes, Ё); three of them at least, and more than all the other bytes above 0x7F.
bool LooksCp866(const Encoding& e) { return e.Cp866Letters >= 3 && e.Cp866Letters * 2 > e.High; }

// The letters of code page 866 (the box-drawing signs it has besides as U+FFFD), to show what a line says.
std::u16string FromCp866(std::string_view bytes)
{
    // The Russian letters stand in two runs in code page 866: 0x80–0xAF hold А to п and 0xE0–0xEF
    // hold р to я, with the box-drawing signs between them. Byte 0x8F is А + 15, which is П.
    std::u16string text;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        text += c < 0x80                ? static_cast<char16_t>(IsControl(c) ? u'\uFFFD' : c)
                : c < 0xB0              ? static_cast<char16_t>(u'А' + (c - 0x80))
                : c >= 0xE0 && c < 0xF0 ? static_cast<char16_t>(u'р' + (c - 0xE0))
                : c == 0xF0             ? u'Ё'
                : c == 0xF1             ? u'ё'
                                        : u'\uFFFD';
    }
    return text;
}

// ---- Numbers ----

enum class NumberForm { Ok, Empty, NotDecimal, LeadingZero };

// A default Number is the result for empty text: ParseNumber returns {} for it.
struct Number {
    NumberForm Form = NumberForm::Empty;
    long long Value = 0; // Huge for a number too long to matter
};

// Stands for "too large". Callers compare a value with it before they use the value as an int or
// look it up, so INT_MAX itself counts as too large too.
constexpr long long Huge = std::numeric_limits<int>::max();

// A number as the program writes it: decimal digits, no sign, no blanks, no leading zeros.
Number ParseNumber(std::string_view s)
{
    if (s.empty())
        return {};
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return {NumberForm::NotDecimal, 0};
        // The value sticks at Huge, so a number of any length cannot overflow: below Huge, value *
        // 10 + 9 fits easily in a long long. The loop still runs to the end, so a letter after
        // many digits is found.
        value = value >= Huge ? Huge : std::min<long long>(Huge, value * 10 + (c - '0'));
    }
    // "0" alone is a proper number; "007" is LeadingZero with the value 7.
    if (s.size() > 1 && s[0] == '0')
        return {NumberForm::LeadingZero, value};
    return {NumberForm::Ok, value};
}

// ---- The questionnaire ----

std::u16string Shorten(std::u16string text)
{
    if (text.size() > QuoteLength)
        text = text.substr(0, QuoteLength) + u"…";
    return text;
}

// A free-text row counts as a check box row even in a question whose other rows choose from a
// list: it is ticked or not and never holds an item number.
bool IsCheckBoxRow(const TQuestion& q, int row) { return IsCheckBoxList(q.Choices()) || IsFreeText(q.Option(row)); }

bool IsBlank(std::string_view text)
{
    // True for empty text as well, so CheckValue tests for that first to give it a message of its
    // own.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// What the file says about one row of one question.
struct RowSeen {
    // Set even when the value is wrong. The checks of whole questions look at this field, so an
    // answer with a bad value is reported once and not again as missing.
    int Line = 0;         // the first line for it, or 0
    bool ValueOk = false; // its value is one that the row can hold
    long long Item = 0;   // the item number, on a list row
};

// Good for one file only: Run moves the result out of the object and does not reset the other
// fields.
class Checker {
public:
    CheckedFile Run(std::string_view bytes);

private:
    // None can only be the last line, since the search for a line's end stops either at a CR or LF
    // or at the end of the bytes.
    enum class LineEnd { CrLf, Lf, Cr, None };

    void Add(int line, Severity severity, std::string message);
    void Error(int line, std::string message) { Add(line, Severity::Error, std::move(message)); }
    void Warning(int line, std::string message) { Add(line, Severity::Warning, std::move(message)); }
    bool Full() const { return full_; }

    void CheckBytes(int line, std::string_view text);
    void HeaderLine(int line, std::string_view text);
    void DateLine(std::string_view text);
    void CodeLine(std::string_view text);
    void AgeLine(std::string_view text);
    void TerritoryLine(std::string_view text);
    bool HeaderNumber(int line, std::string_view text, const char* what, Number& number);
    void AnswerLine(int line, std::string_view text);
    void CheckValue(int line, int q, int row, std::string_view value, RowSeen& seen);
    void CheckQuestions();
    void ReportLineEnds();
    void NoteEncoding(int line, std::string_view text);
    void ReportEncodings();

    std::string QuestionRef(int position) const;        // "9 (Вопрос 8б.)"
    std::string OptionRef(int position, int row) const; // "2 («Скорее да, чем нет»)"
    int BlockStart(int index) const;

    CheckedFile file_;
    bool full_ = false;
    const Questionnaire* questionnaire_ = nullptr;
    // The outer index is the question's number minus 1, the inner one the row's own number;
    // element 0 of each array stays empty.
    std::vector<std::array<RowSeen, AnswerRowCount + 1>> rows_;
    // How many items each question's list offers, by the same outer index; counted once in
    // CodeLine, not for each answer.
    std::vector<std::size_t> itemCounts_;
    // The packing can be undone only while row numbers stay below 16. Question 9, row 2 gives 9 *
    // 16 + 2 = 146, from which / 16 and % 16 give back 9 and 2.
    long long lastKey_ = 0; // question * 16 + row of the line that stands furthest on
    int lastKeyLine_ = 0;
    // Only the first line and a count are kept, so a file with one kind of wrong line end
    // throughout gets one problem and not one per line.
    struct EndFault {
        int First = 0;
        long long Count = 0;
    } lfOnly_, crOnly_;
    int unended_ = 0;
    struct EncodingSeen {
        int First = 0;
        long long Count = 0;
        std::u16string Sample; // the first such line, decoded as it was written
    } utf8_, cp866_;
};

void Checker::Add(int line, Severity severity, std::string message)
{
    // The file is full only when a problem finds no room: exactly MaxProblems of them are still a
    // complete list.
    if (file_.problems.size() >= MaxProblems) {
        full_ = true;
        return;
    }
    file_.problems.push_back({line, severity, std::move(message)});
}

CheckedFile Checker::Run(std::string_view bytes)
{
    if (bytes.empty()) {
        // Returning a member does not move it by itself; without std::move the whole result would
        // be copied here and at the end.
        Error(0, "Файл пуст.");
        return std::move(file_);
    }
    if (bytes.starts_with(Utf8Bom)) {
        Error(1, "Файл начинается с метки UTF-8 (BOM), а программа её не пишет: файл пересохранили в другой "
                 "кодировке.");
        bytes.remove_prefix(Utf8Bom.size());
    }

    // Lines end with CR LF; a lone CR or LF ends a line too, as an editor would show it, and is reported.
    int line = 0;
    std::size_t start = 0;
    // A line end at the very end of the file starts no further line: "a CR LF b CR LF" is two
    // lines. The loop also stops once the list of problems has overflowed.
    while (start < bytes.size() && !Full()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const std::string_view text = bytes.substr(start, end - start);
        LineEnd ending = LineEnd::None;
        std::size_t next = end;
        if (end < bytes.size()) {
            // The pair is tested first. Taken singly, CR and LF would end two lines, and the empty
            // one between them would shift all line numbers after it.
            if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
                ending = LineEnd::CrLf;
                next = end + 2;
            } else {
                ending = bytes[end] == '\r' ? LineEnd::Cr : LineEnd::Lf;
                next = end + 1;
            }
        }
        ++line;
        if (ending == LineEnd::Lf || ending == LineEnd::Cr) {
            EndFault& fault = ending == LineEnd::Lf ? lfOnly_ : crOnly_;
            // Count++ yields the count before this line, so First is set by the first such line
            // alone.
            if (fault.Count++ == 0)
                fault.First = line;
        } else if (ending == LineEnd::None) {
            unended_ = line;
        }
        // Byte faults come before faults of content here, and the stable sort at the end keeps
        // that order within a line.
        CheckBytes(line, text);
        NoteEncoding(line, text);
        if (line <= HeaderLineCount)
            HeaderLine(line, text);
        else
            AnswerLine(line, text);
        start = next;
    }

    // These two wait for the end of the file because their messages say how many other lines have
    // the same fault; sorting then moves them to their first line.
    ReportLineEnds();
    ReportEncodings();
    // After an early stop the table of rows is incomplete, and CheckQuestions would report answers
    // as missing that stand further down.
    if (!Full()) {
        if (line < HeaderLineCount)
            Error(0, "В файле " + Num(line) + " " + Plural(line, "строка", "строки", "строк") +
                         ", а одних строк заголовка четыре: дата, код анкеты, код возраста и номер территории.");
        else if (questionnaire_)
            CheckQuestions();
    }
    // Tested again because the reports and checks above add problems too. The last problem kept is
    // dropped to make room for the closing message, so the list ends up with exactly MaxProblems
    // entries.
    if (Full()) {
        full_ = false;
        file_.problems.resize(MaxProblems - 1);
        Error(0, "Нарушений больше " + Num(MaxProblems) + ": перечислены только первые, проверка остановлена.");
    }
    std::stable_sort(file_.problems.begin(), file_.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return std::move(file_);
}

void Checker::ReportLineEnds()
{
    auto report = [this](const EndFault& fault, const char* what) {
        if (fault.Count == 0)
            return;
        // The message names the first line and counts the rest: a Count of 3 adds "так же ещё 2
        // строки".
        std::string message = std::string("Строка кончается ") + what + ", а не CR LF";
        if (fault.Count > 1)
            message += " (так же ещё " + Num(fault.Count - 1) + " " +
                       Plural(fault.Count - 1, "строка", "строки", "строк") + ")";
        Error(fault.First, message + ".");
    };
    report(lfOnly_, "одним LF");
    report(crOnly_, "одним CR");
    if (unended_ != 0)
        Error(unended_, "Последняя строка не завершена CR LF: файл, видимо, обрезан.");
}

void Checker::NoteEncoding(int line, std::string_view text)
{
    const Encoding e = EncodingOf(text);
    const bool utf8 = LooksUtf8(e);
    // Most lines leave neither trace. When both tests hold, UTF-8 wins: it asks for valid
    // sequences throughout the line, while the other test only weighs bytes.
    if (!utf8 && !LooksCp866(e))
        return;
    EncodingSeen& seen = utf8 ? utf8_ : cp866_;
    if (seen.Count++ == 0) {
        seen.First = line;
        seen.Sample = utf8 ? files::Utf16(text) : FromCp866(text);
    }
}

// A file re-saved in another encoding is still read (its numbers are the same in every one), but its texts come out
// garbled: a warning, once per file, at the first line that shows it.
void Checker::ReportEncodings()
{
    auto report = [this](const EncodingSeen& seen, const char* encoding) {
        if (seen.Count == 0)
            return;
        std::string message = std::string("Текст записан, видимо, не в кодовой странице 1251, а в ") + encoding +
                              ": файл пересохранили в другой кодировке, и его тексты прочитаны неверно (в " + encoding +
                              " строка читается как " + QuoteCut(seen.Sample) + ")";
        if (seen.Count > 1)
            message +=
                "; так же ещё " + Num(seen.Count - 1) + " " + Plural(seen.Count - 1, "строка", "строки", "строк");
        Warning(seen.First, message + ".");
    };
    report(utf8_, "UTF-8");
    report(cp866_, "кодовой странице 866");
}

void Checker::CheckBytes(int line, std::string_view text)
{
    // Stops at the first bad byte, so a line full of them yields one error. Tabs pass, and CR and
    // LF never get here, because Run has cut them off.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x98) {
            // Positions are shown counting from 1, and a byte's position is also its character's
            // in code page 1251.
            Error(line, "Байт 0x98 (знак " + Num(static_cast<long long>(i) + 1) +
                            " строки) не входит в кодовую страницу 1251.");
            return;
        }
        if (IsControl(byte)) {
            static constexpr char Hex[] = "0123456789ABCDEF";
            // The two halves of the byte index the digits: 0x1F shows as "1F".
            Error(line, std::string("Управляющий байт 0x") + Hex[byte >> 4] + Hex[byte & 0xF] + " (знак " +
                            Num(static_cast<long long>(i) + 1) + " строки): программа таких не пишет.");
            return;
        }
    }
}

// ---- Header ----

void Checker::HeaderLine(int line, std::string_view text)
{
    switch (line) {
    case 1:
        DateLine(text);
        break;
    case 2:
        CodeLine(text);
        break;
    case 3:
        AgeLine(text);
        break;
    case 4:
        TerritoryLine(text);
        break;
    default:
        break;
    }
}

void Checker::DateLine(std::string_view text)
{
    // Gives -1 at the first character that is not a digit. It reads without checking bounds, so it
    // is called only after form has established a length of 10.
    auto digits = [&](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    const bool form = text.size() == 10 && text[2] == '.' && text[5] == '.';
    const int day = form ? digits(0, 2) : -1, month = form ? digits(3, 2) : -1, year = form ? digits(6, 4) : -1;
    if (day < 0 || month < 0 || year < 0) {
        Error(1, "В строке 1 должна стоять дата в виде дд.мм.гггг, а стоит " + Quote(text) + ".");
        return;
    }
    // The text is kept as soon as it has the form of a date; day, month and year are set only if
    // the date exists. For 31.02.2024 just the text remains.
    file_.respondent.date = std::string(text);
    // February has 29 days here, and the last condition of real takes the 29th away outside leap
    // years: 2000 is a leap year, 1900 is not.
    static constexpr int MonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month's range must be tested before the table is read, since month 0 or 13 would index
    // outside it.
    const bool real = year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= MonthDays[month - 1] &&
                      (month != 2 || day <= 28 || leap);
    if (!real) {
        Error(1, "Даты " + Quote(text) + " не бывает.");
        return;
    }
    file_.respondent.day = day;
    file_.respondent.month = month;
    file_.respondent.year = year;
    // Both limits are compared as day numbers, so "one day after today" needs no care at the end
    // of a month or year. Dates outside them only bring warnings: the date itself is well formed.
    const long long date = DayNumber({year, month, day});
    const Date today = Today();
    if (date < DayNumber(FirstSurveyDay))
        Warning(1, "Дата " + Quote(text) + " раньше " + DateText(FirstSurveyDay) +
                       ", когда программой ещё не пользовались: видимо, часы компьютера анкетирования шли неверно.");
    // A day's grace: the survey computer may stand in a time zone ahead of the one that checks its files.
    else if (date > DayNumber(today) + 1)
        Warning(1, "Дата " + Quote(text) + " ещё не наступила (сегодня " + DateText(today) +
                       "): видимо, часы компьютера анкетирования шли неверно.");
}

// Reports a line that is empty or not a plain number, and returns true only for NumberForm::Ok.
// The callers leave on false, so they use number.Value only when it is valid and a bad line gets
// one error.
bool Checker::HeaderNumber(int line, std::string_view text, const char* what, Number& number)
{
    number = ParseNumber(text);
    if (number.Form == NumberForm::Empty) {
        Error(line, "Строка " + Num(line) + " пуста, а в ней должен стоять " + what + ".");
        return false;
    }
    if (number.Form != NumberForm::Ok) {
        Error(line, "В строке " + Num(line) + " должен стоять " + what +
                        " — целое число без знака, пробелов и ведущих нулей, а стоит " + Quote(text) + ".");
        return false;
    }
    return true;
}

std::string CodeRef(int code)
{
    // A code that ItemsOfCode knows nothing of is shown as a bare number; only a known one has
    // items to index the two tables with.
    const std::optional<ProfileItems> items = ItemsOfCode(code);
    if (!items)
        return Num(code);
    return Num(code) + " (" + Quote(AnketaItems[static_cast<std::size_t>(items->Anketa)]) + ", " +
           Quote(CategoryItems[static_cast<std::size_t>(items->Category)]) + ")";
}

void Checker::CodeLine(std::string_view text)
{
    Number code;
    if (!HeaderNumber(2, text, "код анкеты", code))
        return;
    // The code is stored even when it has no questionnaire, because AgeLine looks up the allowed
    // ages by it.
    if (code.Value < Huge)
        file_.respondent.code = static_cast<int>(code.Value);
    questionnaire_ = code.Value < Huge ? FindQuestionnaire(static_cast<int>(code.Value)) : nullptr;
    if (questionnaire_) {
        const std::size_t count = questionnaire_->Records.size();
        rows_.assign(count, {});
        itemCounts_.clear();
        for (const TQuestion& q : questionnaire_->Records)
            itemCounts_.push_back(SplitList(q.Choices()).size());
        return;
    }
    // Two different faults: a code that stands for a known profile but has no questionnaire, and a
    // code that does not exist at all. The cast cannot overflow, because ParseNumber stops at
    // INT_MAX.
    if (ItemsOfCode(static_cast<int>(code.Value)))
        Error(2, "Для кода анкеты " + CodeRef(static_cast<int>(code.Value)) +
                     " анкеты нет: программа её не открывает и файла с таким кодом не сохраняет.");
    else
        Error(2, "Кода анкеты " + std::string(text.substr(0, QuoteLength)) + " не бывает: коды анкет — от 10 до 36.");
}

void Checker::AgeLine(std::string_view text)
{
    Number age;
    if (!HeaderNumber(3, text, "код возраста", age))
        return;
    if (age.Value < Huge)
        file_.respondent.ageCode = static_cast<int>(age.Value);
    const int code = file_.respondent.code;
    const std::vector<int> allowed = AgeCodesFor(code);
    const bool known = !allowed.empty();
    const bool fits = known ? std::find(allowed.begin(), allowed.end(), age.Value) != allowed.end()
                            : age.Value >= 1 && age.Value <= 25;
    if (fits)
        return;
    const std::string shown = std::string(text.substr(0, QuoteLength));
    const std::u16string meaning = age.Value <= 25 ? AgeCodeText(static_cast<int>(age.Value)) : u"";
    // The meaning in brackets is left out when there is none, as for a code above 25.
    const std::string ageRef = shown + (meaning.empty() ? "" : " (" + Quote(meaning) + ")");
    if (known)
        Error(3, "Код возраста " + ageRef + " не бывает при коде анкеты " + CodeRef(code) +
                     ": стартовая форма даёт с ним " + (allowed.size() == 1 ? "только код " : "коды ") +
                     Ranges(allowed) + ".");
    else
        Error(3, "Кода возраста " + shown + " не бывает: коды возраста — от 1 до 25.");
}

void Checker::TerritoryLine(std::string_view text)
{
    Number territory;
    if (!HeaderNumber(4, text, "номер территории", territory))
        return;
    // Unlike the code and the age, a territory out of range is not stored.
    if (territory.Value >= 1 && territory.Value <= TerritoryCount) {
        file_.respondent.territory = static_cast<int>(territory.Value);
        return;
    }
    Error(4, "Территории с номером " + std::string(text.substr(0, QuoteLength)) +
                 " нет: территории пронумерованы от 1 до " + Num(TerritoryCount) + ".");
}

// ---- Answer lines ----

std::string Checker::QuestionRef(int position) const
{
    // Positions count from 1, as in the file; the records count from 0.
    const std::u16string label = QuestionLabelOf(questionnaire_->Records[static_cast<std::size_t>(position - 1)]);
    return Num(position) + (label.empty() ? "" : " (" + files::Utf8(label) + ")");
}

std::string Checker::OptionRef(int position, int row) const
{
    const TQuestion& q = questionnaire_->Records[static_cast<std::size_t>(position - 1)];
    return Num(row) + " (" + Quote(Shorten(OptionLabel(q.Option(row)))) + ")";
}

void Checker::AnswerLine(int line, std::string_view text)
{
    if (text.empty()) {
        Error(line, "Пустая строка среди строк ответов.");
        return;
    }
    const std::size_t comma1 = text.find(',');
    // Without a first comma the second is npos too, so the one test below covers both.
    const std::size_t comma2 = comma1 == std::string_view::npos ? comma1 : text.find(',', comma1 + 1);
    if (comma2 == std::string_view::npos) {
        Error(line, "Строка " + Quote(text) +
                        " — не строка ответа: в ней должны стоять через запятую номер вопроса, номер варианта и "
                        "значение.");
        return;
    }
    const std::string_view questionText = text.substr(0, comma1);
    const std::string_view rowText = text.substr(comma1 + 1, comma2 - comma1 - 1);
    // Only the first two commas divide the line; any further ones belong to the value. "9,2,да,
    // но" is question 9, row 2 and the text "да, но".
    const std::string_view value = text.substr(comma2 + 1);
    const Number question = ParseNumber(questionText), row = ParseNumber(rowText);
    // The question is tested before the row, and a line with both numbers malformed gets one
    // error, for the question.
    for (const auto& [number, shown, what] :
         {std::tuple{question, questionText, "вопроса"}, std::tuple{row, rowText, "варианта"}}) {
        if (number.Form != NumberForm::Ok) {
            Error(line, std::string("В строке ответа номер ") + what + " " + Quote(shown) +
                            " — не целое число без знака, пробелов и ведущих нулей.");
            return;
        }
    }
    if (!questionnaire_)
        return; // a code without a questionnaire is reported once; its answers cannot be checked
    const long long count = static_cast<long long>(questionnaire_->Records.size());
    if (question.Value < 1 || question.Value > count) {
        Error(line, "В анкете " + Num(file_.respondent.code) + " нет вопроса " +
                        std::string(questionText.substr(0, QuoteLength)) + ": в ней " + Num(count) + " " +
                        Plural(count, "вопрос", "вопроса", "вопросов") + ".");
        return;
    }
    const int q = static_cast<int>(question.Value);
    const TQuestion& record = questionnaire_->Records[static_cast<std::size_t>(q - 1)];
    // The range is tested first: only then may the value be cast to int and passed to Option. A
    // row within the range but with an empty option does not exist in this question.
    if (row.Value < 1 || row.Value > AnswerRowCount || record.Option(static_cast<int>(row.Value)).empty()) {
        const int options = record.OptionCount();
        Error(line, "У вопроса " + QuestionRef(q) + " нет варианта " + std::string(rowText.substr(0, QuoteLength)) +
                        ": " + (options == 1 ? "вариант у него один" : "вариантов у него " + Num(options)) + ".");
        return;
    }
    const int r = static_cast<int>(row.Value);
    RowSeen& seen = rows_[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(r)];
    // The first answer stands; a repeated line changes neither the table nor the list of answers.
    if (seen.Line != 0) {
        Error(line, "Ответ на вопрос " + QuestionRef(q) + ", вариант " + Num(r) + " уже записан в строке " +
                        Num(seen.Line) + ".");
        return;
    }
    // Set before the value is checked, so that a wrong value still counts as an answer given.
    seen.Line = line;
    const long long key = q * 16LL + r;
    // The furthest position stays as it was after a misplaced line. With questions in the order 1,
    // 5, 2, 3 both 2 and 3 are reported against 5. Equal keys cannot occur: a repeated row has
    // already returned above.
    if (key < lastKey_) {
        Error(line, "Строка стоит не на своём месте: ответы идут по возрастанию номеров вопросов и вариантов, а "
                    "выше, в строке " +
                        Num(lastKeyLine_) + ", уже стоит ответ на вопрос " + Num(lastKey_ / 16) + ", вариант " +
                        Num(lastKey_ % 16) + ".");
    } else {
        lastKey_ = key;
        lastKeyLine_ = line;
    }
    // A misplaced line is still checked and, if its value fits, stored; the answers are therefore
    // in the file's order, not in that of the questions.
    CheckValue(line, q, r, value, seen);
    if (seen.ValueOk)
        file_.respondent.answers.push_back({q, r, FromCp1251(value), line});
}

void Checker::CheckValue(int line, int q, int row, std::string_view value, RowSeen& seen)
{
    const TQuestion& record = questionnaire_->Records[static_cast<std::size_t>(q - 1)];
    const std::u16string& option = record.Option(row);
    // Free text comes first because such a row is also a check box row and would otherwise be held
    // to the value "1". Any text is accepted; an empty or blank one only brings a warning.
    if (IsCheckBoxRow(record, row) && IsFreeText(option)) {
        seen.ValueOk = true;
        if (value.empty())
            Warning(line,
                    "В вопросе " + QuestionRef(q) + " отмечен вариант " + OptionRef(q, row) + ", а текст к нему пуст.");
        else if (IsBlank(value))
            Warning(line, "В вопросе " + QuestionRef(q) + " отмечен вариант " + OptionRef(q, row) +
                              ", а текст к нему состоит из одних пробелов.");
        return;
    }
    if (IsCheckBoxRow(record, row)) {
        // The line's presence is what says the box is ticked, so no other value, not even "0", is
        // accepted.
        seen.ValueOk = value == "1";
        if (!seen.ValueOk)
            Error(line, "Вариант " + OptionRef(q, row) + " вопроса " + QuestionRef(q) +
                            " — флажок: значение может быть только «1», а стоит " + Quote(value) + ".");
        return;
    }
    const std::size_t items = itemCounts_[static_cast<std::size_t>(q - 1)];
    const Number item = ParseNumber(value);
    // Items are numbered from 1. Item stays 0 for a value that does not fit, which keeps it out of
    // the search for repeated ranks.
    seen.ValueOk = item.Form == NumberForm::Ok && item.Value >= 1 && item.Value <= static_cast<long long>(items);
    seen.Item = seen.ValueOk ? item.Value : 0;
    if (!seen.ValueOk)
        Error(line, "Вариант " + OptionRef(q, row) + " вопроса " + QuestionRef(q) + " — выбор из списка в " +
                        Num(static_cast<long long>(items)) + " " +
                        Plural(static_cast<long long>(items), "пункт", "пункта", "пунктов") +
                        ": значение должно быть номером пункта от 1 до " + Num(static_cast<long long>(items)) +
                        ", а стоит " + Quote(value) + ".");
}

// ---- Questions as a whole ----

// The first line of a question's block, or 0 when it has none.
int Checker::BlockStart(int index) const
{
    // Looks for the smallest line over all rows, not the line of the lowest row, since misplaced
    // lines may put a later row higher up in the file.
    int first = 0;
    for (const RowSeen& seen : rows_[static_cast<std::size_t>(index)])
        if (seen.Line != 0 && (first == 0 || seen.Line < first))
            first = seen.Line;
    return first;
}

void Checker::CheckQuestions()
{
    const std::vector<TQuestion>& records = questionnaire_->Records;
    const int count = static_cast<int>(records.size());
    // Where a missing block would stand: before the first block of a later question, or at the end (line 0).
    std::vector<int> firstLater(static_cast<std::size_t>(count) + 1, 0);
    std::vector<int> starts(static_cast<std::size_t>(count), 0);
    for (int i = count - 1; i >= 0; --i) {
        starts[static_cast<std::size_t>(i)] = BlockStart(i);
        const int later = firstLater[static_cast<std::size_t>(i) + 1];
        const int own = starts[static_cast<std::size_t>(i)];
        firstLater[static_cast<std::size_t>(i)] = own != 0 && (later == 0 || own < later) ? own : later;
    }

    std::vector<int> missing; // consecutive positions without the answer they require
    auto flushMissing = [&] {
        if (missing.empty())
            return;
        // Positions count from 1 and firstLater from 0, so the last missing position is already
        // the index of the question after it. If question 2 of that example is missing,
        // firstLater[2] = 9 places the error at the third block.
        const int where = firstLater[static_cast<std::size_t>(missing.back())];
        if (missing.size() == 1)
            Error(where, "Нет ответа на вопрос " + QuestionRef(missing.front()) +
                             ": без него программа не переходит к следующему вопросу.");
        else
            Error(where, "Нет ответов на вопросы " + Ranges(missing) +
                             ": без них программа не переходит к следующему вопросу.");
        // Emptied for the next run, which starts at a later question.
        missing.clear();
    };

    for (int i = 0; i < count; ++i) {
        const TQuestion& q = records[static_cast<std::size_t>(i)];
        const auto& rows = rows_[static_cast<std::size_t>(i)];
        const int position = i + 1;
        const std::u16string& kind = q.Kind();
        const std::u16string nextKind = i + 1 < count ? records[static_cast<std::size_t>(i) + 1].Kind() : u"";
        const bool empty = starts[static_cast<std::size_t>(i)] == 0;
        const bool lists = kind == qkScale || kind == qkRank;
        const bool checks = kind == qkSingle || kind == qkMulti || kind == qkMultiOptional || kind == qkNoOrYes;

        // List questions always need an answer. Questions of check boxes need one unless they are
        // half of a pair, that is, this kind or the next is qkMultiOptional; a pair is judged
        // below, at its second half. Other kinds are never required.
        if (empty && (lists || (checks && kind != qkMultiOptional && nextKind != qkMultiOptional))) {
            missing.push_back(position);
            continue;
        }
        // A question that is not missing ends the run, so the numbers in missing are always
        // consecutive.
        flushMissing();
        // An unanswered first half passes here without an error of its own. If the second half is
        // empty too, the pair gets one error, at the second half's turn.
        if (empty) {
            // The second half of a pair may stay empty only where the first half was answered.
            if (kind == qkMultiOptional && i > 0 && starts[static_cast<std::size_t>(i) - 1] == 0)
                Error(firstLater[static_cast<std::size_t>(i)], "Нет ответа ни на вопрос " + QuestionRef(position - 1) +
                                                                   ", ни на вопрос " + QuestionRef(position) +
                                                                   ": на один из них программа требует ответ.");
            continue;
        }

        // Rows without an option and free-text rows need no choice. The test is on Line, not
        // ValueOk, because a wrong value already has its own error.
        if (lists) {
            std::vector<int> unanswered;
            for (int r = 1; r <= AnswerRowCount; ++r)
                if (!q.Option(r).empty() && !IsFreeText(q.Option(r)) && rows[static_cast<std::size_t>(r)].Line == 0)
                    unanswered.push_back(r);
            if (!unanswered.empty())
                Error(starts[static_cast<std::size_t>(i)],
                      "В вопросе " + QuestionRef(position) +
                          (kind == qkRank ? " не проставлен ранг " : " не выбран ответ ") +
                          (unanswered.size() == 1 ? "у варианта " : "у вариантов ") + Ranges(unanswered) +
                          ": программа требует выбрать пункт в каждом списке.");
        }
        if (kind == qkRank) {
            // For each rank, the first row that holds it, or 0. With ranks 2, 1, 2 in rows 1 to 3,
            // row 3 finds row 1 under rank 2 and is reported; a third holder would be reported
            // against row 1 as well.
            std::array<int, AnswerRowCount + 1> rowOfRank{};
            for (int r = 1; r <= AnswerRowCount; ++r) {
                const RowSeen& seen = rows[static_cast<std::size_t>(r)];
                // Passes over rows without a valid item, and keeps the index inside the array
                // where a list has more items than there are rows.
                if (seen.Item < 1 || seen.Item > AnswerRowCount)
                    continue;
                int& first = rowOfRank[static_cast<std::size_t>(seen.Item)];
                if (first == 0) {
                    first = r;
                    continue;
                }
                Error(seen.Line, "В вопросе " + QuestionRef(position) + " ранг " + Num(seen.Item) +
                                     " стоит и у варианта " + Num(first) + ", и у варианта " + Num(r) +
                                     ": ранги не должны повторяться.");
            }
        }
        // Row 1 is the "no" and any other row a "yes". The first conflict is enough, so the
        // question gets one error however many rows are ticked.
        if (kind == qkNoOrYes && rows[1].Line != 0) {
            for (int r = 2; r <= AnswerRowCount; ++r) {
                if (rows[static_cast<std::size_t>(r)].Line == 0)
                    continue;
                Error(rows[static_cast<std::size_t>(r)].Line,
                      "В вопросе " + QuestionRef(position) + " отмечен и вариант " + OptionRef(position, 1) +
                          ", и вариант " + OptionRef(position, r) +
                          ": ответ «нет» вместе с ответом «да» программа не принимает.");
                break;
            }
        }
        if (kind == qkSingle) {
            std::vector<int> chosen, followUps;
            for (int r = 1; r <= AnswerRowCount; ++r)
                if (rows[static_cast<std::size_t>(r)].Line != 0)
                    (IsFollowUp(q.Option(r)) ? followUps : chosen).push_back(r);
            // Builds whose space bar toggled a box without the rule of a click saved this; the click rule, which
            // the keyboard follows too now, leaves one row ticked.
            if (chosen.size() > 1)
                Warning(rows[static_cast<std::size_t>(chosen[1])].Line,
                        "Вопрос " + QuestionRef(position) + " допускает один ответ, а отмечены варианты " +
                            List(chosen) + ": какой из них имел в виду респондент, неизвестно.");
            if (chosen.empty() && !followUps.empty())
                Warning(rows[static_cast<std::size_t>(followUps.front())].Line,
                        "В вопросе " + QuestionRef(position) + " отмечен только вариант " +
                            OptionRef(position, followUps.front()) + ", а сам ответ не выбран.");
        }
        // The two halves of a pair stand for opposite positions ("необходимо" and "не нужно").
        if (kind == qkMultiOptional && i > 0 && records[static_cast<std::size_t>(i) - 1].Kind() == qkMulti &&
            q.Text().starts_with(u"Вопрос ") && starts[static_cast<std::size_t>(i) - 1] != 0)
            Warning(starts[static_cast<std::size_t>(i)],
                    "Ответы даны на обе половины пары: на вопрос " + QuestionRef(position - 1) + " и на вопрос " +
                        QuestionRef(position) + ", хотя они выражают противоположные мнения.");
    }
    // Questions missing at the end of the questionnaire have no later one to end their run;
    // without this call they would go unreported.
    flushMissing();
}

} // namespace

// DateLine asks for the day through this pointer, so another function can stand in for the clock.
// It must not be null: the call is made without a test.
Date (*Today)() = LocalToday;

bool CheckedFile::HasErrors() const
{
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& p) { return p.severity == Severity::Error; });
}

bool CheckedFile::HasWarnings() const
{
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& p) { return p.severity == Severity::Warning; });
}

// A new Checker for each file, since nothing in one is reset between runs.
CheckedFile CheckResultFile(std::string_view bytes) { return Checker().Run(bytes); }

CheckedFile CheckResultFile(const std::filesystem::path& path)
{
    const std::u8string shown = path.u8string();
    // The name is copied as UTF-8 bytes, the encoding the messages are in; path::string() would
    // give the system's narrow encoding on Windows.
    const std::string name(shown.begin(), shown.end());
    std::error_code ec;
    // The form with an error code does not throw. If the path cannot be examined the answer is
    // false, and the failure shows when the file is opened.
    if (std::filesystem::is_directory(path, ec)) {
        CheckedFile file;
        file.problems.push_back({0, Severity::Error, "«" + name + "» — папка, а не файл."});
        return file;
    }
    // Binary mode matters on Windows, where text mode would turn CR LF into LF and the line ends
    // would be reported as wrong.
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that did not open leaves the stream failed. An empty one does not, because the buffer
    // iterators set no state at the end; it goes on and is reported as empty.
    if (!in || in.bad()) {
        CheckedFile file;
        file.problems.push_back({0, Severity::Error, "Не удалось прочитать файл «" + name + "»."});
        return file;
    }
    // The view is made explicitly because a std::string converts to a path as well, which would
    // leave the choice between the two overloads ambiguous.
    return CheckResultFile(std::string_view(bytes));
}

std::string SeverityName(Severity severity) { return severity == Severity::Error ? "ошибка" : "предупреждение"; }

} // namespace results
