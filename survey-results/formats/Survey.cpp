/*
 * Turns checked result files into one table per questionnaire and works out what each cell of a
 * table shows. AddFile is the way in: a file with errors or an unknown code goes to the skipped
 * list, any other becomes a Row in the table of its code, which MakeTable lays out when the first
 * such file comes. The layout hands out slots in Row::Numbers and Row::Texts and records them in
 * Places for writing and in Variables for reading. MakeRow fills the slots through Places, CellOf
 * reads them through a Variable, and labels or blanks are chosen only at that reading.
 */
#include "survey-results/formats/Survey.h"

#include "survey-results/formats/Text.h"

#include "catalogue/Display.h"
#include "catalogue/Scales.h"

#include <algorithm>
#include <span>

namespace survey {

namespace {

// Days from 1899-12-30, the day before the spreadsheets' day 1 with their leap day of 1900 taken into account.
long long SerialDate(int year, int month, int day)
{
    // The year is counted from March, so that a leap day comes last and January and February
    // belong to the year before. For 1 January 1970 y is 1969, era 4, yoe 369, doy 306 and doe
    // 135080, which makes days1970 0 and the result 25569.
    const int y = month <= 2 ? year - 1 : year;
    // Taking off 399 first makes the division round down for negative years, where C++ rounds
    // toward zero.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days1970 = era * 146097 + doe - 719468;
    return days1970 + 25569;
}

std::string Name(int question) { return "q" + std::to_string(question); }
std::string Name(int question, int row) { return Name(question) + "_" + std::to_string(row); }

// The shared answer scales: a single choice on one of them is ordered, one on a list of its own is not.
bool IsSharedScale(const std::vector<std::u16string>& labels)
{
    const std::span<const std::u16string_view> scales[] = {StatementScale,       YesNoScale,         AgreeScale,
                                                           AgreeScalePlural,     LevelScale,         QualityScaleNeuter,
                                                           QualityScaleFeminine, QualityScalePlural, ConditionsScale,
                                                           MatchScale,           MatchScalePlural};
    // The form of std::equal with both ends compares the lengths too, so a list that is only the
    // beginning of a scale does not match; the labels must also stand in the scale's order.
    for (const auto& scale : scales)
        if (std::equal(labels.begin(), labels.end(), scale.begin(), scale.end()))
            return true;
    return false;
}

// The lead line of a pair half ("- такое взаимодействие необходимо, так как:"), which tells the halves apart.
std::u16string LeadLine(const TQuestion& q)
{
    if (q.Kind() != qkMulti && q.Kind() != qkMultiOptional)
        return {};
    const std::u16string& comment = q.Comment();
    // Without a CR find gives npos and substr takes the whole comment. An empty comment gives an
    // empty line, which the test below must catch before it looks at the first character.
    const std::u16string first = comment.substr(0, comment.find(u'\r'));
    return !first.empty() && first[0] == u'-' ? first : std::u16string();
}

// Slot keeps its -1 here: CellOf takes these variables from the Row's own fields and not from a
// slot.
Variable HeaderVariable(const char* name, const char* label, Source from)
{
    Variable v;
    v.Name = name;
    v.Label = label;
    v.Stem = label;
    v.From = from;
    return v;
}

const std::vector<std::pair<int, std::string>> TickedValues{{0, "не отмечено"}, {1, "отмечено"}};

} // namespace

const Place* Table::PlaceOf(int question, int row) const
{
    // The row is checked against its upper bound first, since a larger one would land among the
    // places of the next question. A question past the last one is caught by the size test below.
    if (question < 1 || row < 1 || row > AnswerRowCount)
        return nullptr;
    const std::size_t at = static_cast<std::size_t>((question - 1) * AnswerRowCount + row - 1);
    return at < Places.size() ? &Places[at] : nullptr;
}

// Lays out the columns and leaves Rows empty. The table keeps a pointer to the questionnaire and
// no copy, so the questionnaire must outlive it.
Table MakeTable(int code, const Questionnaire& questionnaire)
{
    Table t;
    t.Code = code;
    t.Source = &questionnaire;
    t.Variables.push_back(HeaderVariable("file", "Файл результатов", Source::File));
    t.Variables.push_back(HeaderVariable("date", "Дата анкетирования", Source::Date));
    Variable territory = HeaderVariable("territory", "Территория (номер)", Source::Territory);
    for (int n = 1; n <= 40; ++n)
        territory.Values.emplace_back(n, TerritoryName(n));
    t.Variables.push_back(std::move(territory));
    t.Variables.push_back(HeaderVariable("territory_name", "Территория", Source::TerritoryName));
    Variable age = HeaderVariable("age_code", "Код возраста", Source::Age);
    for (int n = 1; n <= 25; ++n)
        age.Values.emplace_back(n, AgeDescription(n));
    t.Variables.push_back(std::move(age));
    t.Variables.push_back(HeaderVariable("age_name", "Возраст", Source::AgeName));

    // Sized once, before the questions are laid out, because place hands out references into it.
    // An entry whose slots stay -1 tells MakeRow that an answer there has nowhere to go.
    t.Places.resize(questionnaire.Records.size() * AnswerRowCount);
    auto place = [&t](int question, int row) -> Place& {
        return t.Places[static_cast<std::size_t>((question - 1) * AnswerRowCount + row - 1)];
    };
    // Numbers and texts are counted apart, so the first text column has slot 0 even after several
    // numeric ones. The final counts are the sizes that MakeRow gives to the two vectors of a row,
    // so an answer column must get its slot here.
    auto add = [&t](Variable v, bool text) {
        v.From = text ? Source::Text : Source::Number;
        v.Slot = text ? t.TextSlots++ : t.NumberSlots++;
        t.Variables.push_back(std::move(v));
        return t.Variables.back().Slot;
    };

    for (std::size_t i = 0; i < questionnaire.Records.size(); ++i) {
        const TQuestion& q = questionnaire.Records[i];
        const int position = static_cast<int>(i) + 1;
        std::u16string label = OneLine(q.Text());
        if (const std::u16string lead = LeadLine(q); !lead.empty())
            label += u" (" + lead + u")";
        const int options = q.OptionCount();
        const std::string stem = Utf8(label);
        auto describe = [&](Variable& v, std::string wording) {
            v.Stem = stem;
            v.Wording = std::move(wording);
            v.Label = v.Wording.empty() ? stem : stem + " — " + v.Wording;
        };
        // Adds the text column of a free-text row, such as q8_3_text beside q8_3. It sets only the
        // Text slot of the place, so a numeric slot given to the same row stays.
        auto typed = [&](int row) {
            Variable v;
            v.Name = Name(position, row) + "_text";
            describe(v, Utf8(OptionLabel(q.Option(row))) + " (текст)");
            v.Meaning = Role::Typed;
            v.Question = position;
            v.Row = row;
            place(position, row).Text = add(std::move(v), true);
        };

        // A single choice is one column for the whole question: its alternatives share one slot,
        // and the number stored there is the chosen row.
        if (q.Kind() == qkSingle) {
            Variable v;
            v.Name = Name(position);
            describe(v, {});
            v.Meaning = Role::Choice;
            v.Question = position;
            std::vector<std::u16string> labels;
            bool freeAlternative = false;
            for (int row = 1; row <= options; ++row) {
                // A follow-up row gets no value label, but the rows after it keep their numbers:
                // with a follow-up in row 2 of 4, the codes are 1, 3 and 4, as in the result file.
                if (IsFollowUp(q.Option(row)))
                    continue;
                freeAlternative = freeAlternative || IsFreeText(q.Option(row));
                v.Values.emplace_back(row, Utf8(OptionLabel(q.Option(row))));
                labels.push_back(OptionLabel(q.Option(row)));
            }
            // One free-text alternative is enough to make the variable nominal, since what is
            // typed there has no position on a scale.
            v.Measure = !freeAlternative && IsSharedScale(labels) ? Level::Ordinal : Level::Nominal;
            const int slot = add(std::move(v), false);
            for (int row = 1; row <= options; ++row) {
                // A follow-up row is left without the shared slot. With it, an answer there beside
                // the chosen row would look to MakeRow like a second choice and make the value
                // Ambiguous.
                if (!IsFollowUp(q.Option(row))) {
                    place(position, row).Number = slot;
                    place(position, row).Meaning = Role::Choice;
                }
                if (IsFreeText(q.Option(row)))
                    typed(row);
            }
            continue;
        }

        const bool combo = q.Kind() == qkScale || q.Kind() == qkRank;
        const std::vector<std::u16string> items = SplitList(q.Choices());
        for (int row = 1; row <= options; ++row) {
            const bool free = IsFreeText(q.Option(row));
            Variable v;
            v.Name = Name(position, row);
            describe(v, Utf8(OptionLabel(q.Option(row))));
            v.Question = position;
            v.Row = row;
            // A free-text row of a rating or ranking question does not hold a scale item or a
            // rank, so it becomes a check box with a text column beside it. A rank has no value
            // labels, so CellOf writes it as a number even when labels are asked for.
            if (combo && !free) {
                v.Meaning = q.Kind() == qkScale ? Role::Rating : Role::Rank;
                v.Measure = Level::Ordinal;
                if (q.Kind() == qkScale)
                    for (std::size_t k = 0; k < items.size(); ++k)
                        v.Values.emplace_back(static_cast<int>(k) + 1, Utf8(items[k]));
            } else {
                v.Meaning = Role::Ticked;
                v.Values = TickedValues;
            }
            // Read before add, which moves v away.
            const Role meaning = v.Meaning;
            place(position, row).Number = add(std::move(v), false);
            place(position, row).Meaning = meaning;
            if (free)
                typed(row);
        }
    }
    return t;
}

const std::vector<std::pair<int, std::string>>& MissingValues()
{
    // MissingNote takes these by index, so NotGiven must stay first and Ambiguous second.
    static const std::vector<std::pair<int, std::string>> values{
        {NotGiven, "нет ответа: вопрос не задан или пропущен"},
        {Ambiguous, "неоднозначно: отмечено несколько вариантов"}};
    return values;
}

std::string MissingNote(const Coding& coding)
{
    const std::string& notGiven = MissingValues()[0].second;
    const std::string& ambiguous = MissingValues()[1].second;
    // This case comes before the one for labels because CellOf leaves a missing answer blank
    // without MissingCodes, whether or not labels are on.
    if (!coding.MissingCodes)
        return "Пустая ячейка ответа: " + notGiven + " или " + ambiguous +
               ". Различить эти случаи позволяет выгрузка с --missing-codes (коды -1 и -2).";
    if (coding.Labels)
        return "Ячейка без ответа называет его причину: «" + notGiven + "» или «" + ambiguous + "».";
    return "Коды пропусков в ячейках ответов: -1 — " + notGiven + ", -2 — " + ambiguous +
           ". Пусты только ячейки текстов, которых не ввели.";
}

// Check boxes are left out because MakeRow starts them at 0, so they never hold NotGiven.
bool MayBeMissing(const Variable& v) { return v.From == Source::Number && v.Meaning != Role::Ticked; }

bool IsText(const Variable& v)
{
    return v.From == Source::File || v.From == Source::TerritoryName || v.From == Source::AgeName ||
           v.From == Source::Text;
}

// A cell that no case fills stays Empty, as with a typed answer that has no text. The variable
// must come from the same table as the row, since its slot is used without a range check.
Cell CellOf(const Row& row, const Variable& variable, const Coding& coding)
{
    Cell cell;
    auto text = [&cell](std::string utf8) {
        cell.Type = Cell::Text;
        cell.Utf8 = std::move(utf8);
    };
    auto number = [&cell](long long value) {
        cell.Type = Cell::Number;
        cell.Value = value;
    };
    auto labelOf = [](const std::vector<std::pair<int, std::string>>& values, long long value) -> const std::string* {
        for (const auto& [code, label] : values)
            if (code == value)
                return &label;
        return nullptr;
    };
    // With the value 3 this gives the number 3, or the label of code 3 when Labels is on. With -1
    // it leaves the cell Empty, unless MissingCodes is on: then it gives -1 or its meaning. A code
    // without a label falls back to the number.
    auto coded = [&](long long value) {
        if (value < 0 && !coding.MissingCodes)
            return;
        const std::string* label = labelOf(value < 0 ? MissingValues() : variable.Values, value);
        if (coding.Labels && label)
            text(*label);
        else
            number(value);
    };
    switch (variable.From) {
    case Source::File:
        text(row.File);
        break;
    case Source::Date:
        cell.Type = Cell::Date;
        cell.Value = SerialDate(row.Year, row.Month, row.Day);
        cell.Utf8 = row.Date;
        break;
    case Source::Territory:
        coded(row.Territory);
        break;
    case Source::TerritoryName:
        text(TerritoryName(row.Territory));
        break;
    case Source::Age:
        coded(row.Age);
        break;
    case Source::AgeName:
        text(AgeDescription(row.Age));
        break;
    case Source::Number:
        coded(row.Numbers[static_cast<std::size_t>(variable.Slot)]);
        break;
    case Source::Text: {
        const std::u16string& value = row.Texts[static_cast<std::size_t>(variable.Slot)];
        if (!value.empty())
            text(Utf8(value));
        break;
    }
    }
    return cell;
}

namespace {

int Number(std::u16string_view value)
{
    int n = 0;
    for (char16_t c : value) {
        // The limit is tested before each further digit, so the largest result is 10009, which
        // fits the 16 bits of Row::Numbers. A sign, a space or any other character makes the whole
        // value NotGiven.
        if (c < u'0' || c > u'9' || n > 1000)
            return NotGiven;
        n = n * 10 + (c - u'0');
    }
    return value.empty() ? NotGiven : n;
}

Row MakeRow(const Table& table, const std::string& file, const results::Respondent& r)
{
    Row row;
    row.File = file;
    row.Date = r.date;
    // A valid file's date has four digits of the year, its territory and age codes two.
    row.Day = static_cast<std::int16_t>(r.day);
    row.Month = static_cast<std::int16_t>(r.month);
    row.Year = static_cast<std::int16_t>(r.year);
    row.Territory = static_cast<std::int16_t>(r.territory);
    row.Age = static_cast<std::int16_t>(r.ageCode);
    // Every number starts as not given; the loop below then sets the check boxes to 0, because for
    // them a missing answer line means not ticked.
    row.Numbers.assign(static_cast<std::size_t>(table.NumberSlots), NotGiven);
    row.Texts.resize(static_cast<std::size_t>(table.TextSlots));
    for (const Variable& v : table.Variables)
        if (v.From == Source::Number && v.Meaning == Role::Ticked)
            row.Numbers[static_cast<std::size_t>(v.Slot)] = 0;
    for (const results::Answer& a : r.answers) {
        const Place* place = table.PlaceOf(a.question, a.row);
        if (!place)
            continue; // a valid file has none such
        // The text is stored before the test of the numeric slot, since a typed follow-up of a
        // single choice has a text slot only.
        if (place->Text >= 0)
            row.Texts[static_cast<std::size_t>(place->Text)] = a.value;
        if (place->Number < 0)
            continue;
        std::int16_t& value = row.Numbers[static_cast<std::size_t>(place->Number)];
        switch (place->Meaning) {
        case Role::Choice:
            // The first row is taken, and the same row again changes nothing. Rows 2 and 5 take
            // the value from -1 to 2 and then to -2, where it stays whatever row comes next.
            value = value == NotGiven || value == a.row ? static_cast<std::int16_t>(a.row) : Ambiguous;
            break;
        case Role::Ticked:
            value = 1;
            break;
        case Role::Rating:
        case Role::Rank:
            value = static_cast<std::int16_t>(Number(a.value));
            break;
        default:
            break;
        }
    }
    return row;
}

} // namespace

void AddFile(Survey& survey, const std::string& shown, const results::CheckedFile& checked)
{
    // Counts skipped files as well, while WithWarnings below counts only those that reach a table.
    ++survey.Files;
    const Questionnaire* questionnaire = FindQuestionnaire(checked.respondent.code);
    if (checked.HasErrors() || !questionnaire) {
        // The message set here survives only when the file has no errors, and the questionnaire is
        // what is missing; the first error found replaces it.
        Skipped skipped{shown, 0, "нет анкеты с кодом " + std::to_string(checked.respondent.code), 0};
        // The error a reader can find first: the one on the earliest line, before any about the whole file.
        for (const results::Problem& p : checked.problems) {
            if (p.severity != results::Severity::Error)
                continue;
            const bool earlier = skipped.Errors == 0 || (p.line > 0 && (skipped.Line == 0 || p.line < skipped.Line));
            ++skipped.Errors;
            if (earlier) {
                skipped.Line = p.line;
                skipped.Message = p.message;
            }
        }
        survey.Invalid.push_back(std::move(skipped));
        return;
    }
    if (checked.HasWarnings())
        ++survey.WithWarnings;
    // The table is made at the first valid file of its code, so a questionnaire with no valid
    // files has no table.
    auto it = survey.Tables.find(checked.respondent.code);
    if (it == survey.Tables.end())
        it = survey.Tables.emplace(checked.respondent.code, MakeTable(checked.respondent.code, *questionnaire)).first;
    it->second.Rows.push_back(MakeRow(it->second, shown, checked.respondent));
}

} // namespace survey
