/*
 * Turns a questionnaire's rows into frequency counts and quality flags. MeasuresOf describes each
 * countable question as a measure with columns; BreakDown and Totals both run Count over those
 * measures, by group or for everyone. BatteriesOf gathers measures that share a scale, and
 * SameAnswer looks for one answer repeated through such a battery. SameContent works on the rows
 * directly and finds equal answers under different file names. Measures point into the table's
 * variables and batteries index into the measures, so the table and its measures must stay in
 * place while they are used.
 */
#include "survey-results/formats/Breakdown.h"

#include "survey-results/formats/Text.h"

#include "catalogue/Display.h"
#include "catalogue/Scales.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

namespace survey {

namespace {

std::int16_t NumberOf(const Row& row, const Variable& v) { return row.Numbers[static_cast<std::size_t>(v.Slot)]; }

// Calls count(column) for every column of the measure that the row counts in.
template <typename Count> void Tally(const Row& row, const Measure& m, const std::vector<int>& columnOf, Count&& count)
{
    // The last column of a measure is the catch-all for rows without a usable answer; MeasuresOf
    // adds it to every measure.
    const std::size_t none = m.Columns.size() - 1;
    if (m.Exclusive) {
        const int value = NumberOf(row, *m.Variables.front());
        // Negative values and values beyond the lookup table fall into the last column, so each
        // row counts exactly once in an exclusive measure.
        count(value >= 0 && static_cast<std::size_t>(value) < columnOf.size()
                  ? static_cast<std::size_t>(columnOf[value])
                  : none);
        return;
    }
    // Several options may be ticked, so one row can count in several columns and their sum can
    // exceed the number of rows. Variable i belongs to column i.
    bool any = false;
    for (std::size_t i = 0; i < m.Variables.size(); ++i)
        if (NumberOf(row, *m.Variables[i]) == 1) {
            count(i);
            any = true;
        }
    if (!any)
        count(none);
}

// For an exclusive measure: the column of each value, the last column for values that have none.
std::vector<int> ColumnsOfValues(const Measure& m)
{
    if (!m.Exclusive)
        return {};
    const int most = m.Values.empty() ? 0 : *std::max_element(m.Values.begin(), m.Values.end());
    // Starts with every value pointing at the last column, then sets the known ones. Values 1, 2,
    // 5 with four columns give 3, 0, 1, 3, 3, 2: value 5 goes to column 2, and value 4, which has
    // no label, to column 3. Values must not be negative, as they serve as indexes.
    std::vector<int> columnOf(static_cast<std::size_t>(most) + 1, static_cast<int>(m.Columns.size()) - 1);
    for (std::size_t c = 0; c < m.Values.size(); ++c)
        columnOf[static_cast<std::size_t>(m.Values[c])] = static_cast<int>(c);
    return columnOf;
}

// Counts by the group that key gives each row; groups below `smallest` are held back.
Breakdown Count(const Table& table, const std::vector<Measure>& measures, const std::function<int(const Row&)>& key,
                long long smallest)
{
    // The group sizes must be known before anything is counted, as they decide which groups are
    // shown. The keys are kept by row so that the second pass need not compute them again.
    std::map<int, long long> sizes;
    std::vector<int> keys;
    keys.reserve(table.Rows.size());
    for (const Row& row : table.Rows) {
        keys.push_back(key(row));
        ++sizes[keys.back()];
    }
    Breakdown b;
    std::map<int, std::size_t> shownAt;
    // The map is ordered, so shown and hidden groups both come out by ascending key. Hidden groups
    // keep their key and size but get no counts.
    for (const auto& [k, n] : sizes) {
        if (n >= smallest) {
            shownAt[k] = b.Shown.size();
            b.Shown.push_back({k, n});
        } else {
            b.Hidden.push_back({k, n});
        }
    }
    std::vector<std::vector<int>> columnsOf;
    b.Counts.resize(measures.size());
    for (std::size_t m = 0; m < measures.size(); ++m) {
        // One flat array per measure, group after group: with 4 columns, column 2 of the second
        // shown group is at 1 * 4 + 2 = 6.
        b.Counts[m].assign(b.Shown.size() * measures[m].Columns.size(), 0);
        columnsOf.push_back(ColumnsOfValues(measures[m]));
    }
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const auto at = shownAt.find(keys[r]);
        if (at == shownAt.end())
            continue;
        for (std::size_t m = 0; m < measures.size(); ++m) {
            long long* counts = b.Counts[m].data() + at->second * measures[m].Columns.size();
            Tally(table.Rows[r], measures[m], columnsOf[m], [counts](std::size_t c) { ++counts[c]; });
        }
    }
    return b;
}

std::string FileName(const std::string& shown)
{
    // Accepts both kinds of slash: "a/b.dat" gives "b.dat", and a name without a folder is
    // returned whole.
    const std::size_t slash = shown.find_last_of("/\\");
    return slash == std::string::npos ? shown : shown.substr(slash + 1);
}

bool SameAnswers(const Row& a, const Row& b)
{
    // The file name is left out on purpose of the comparison: rows from different files have to be
    // able to match. HashOf must use no field that is missing here, or equal rows could get
    // different hashes.
    return a.Date == b.Date && a.Territory == b.Territory && a.Age == b.Age && a.Numbers == b.Numbers &&
           a.Texts == b.Texts;
}

std::size_t HashOf(const Row& row)
{
    std::size_t h = std::hash<std::string>{}(row.Date) ^ (static_cast<std::size_t>(row.Territory) << 8) ^
                    (static_cast<std::size_t>(row.Age) << 16);
    // The numbers are hashed as raw bytes, which works because 16-bit integers lie in the vector
    // without gaps. Mixing in the earlier value of h makes the order of the parts matter.
    h ^= std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(row.Numbers.data()),
                                                        row.Numbers.size() * sizeof(std::int16_t))) +
         0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    for (const std::u16string& text : row.Texts)
        h ^= std::hash<std::u16string>{}(text) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

} // namespace

// Ticked variables of one question become a single measure with a column per option; any other
// numeric variable becomes a measure of its own. Variables without a question or not holding a
// number are passed over.
std::vector<Measure> MeasuresOf(const Table& table)
{
    std::vector<Measure> measures;
    const auto& records = table.Source->Records;
    // Holds indexes, not pointers, because `measures` may move its elements as it grows.
    std::map<int, std::size_t> multiple; // question -> its measure
    for (const Variable& v : table.Variables) {
        if (v.Question == 0 || v.From != Source::Number)
            continue;
        // Question numbers start at 1, records at 0.
        const TQuestion& q = records[static_cast<std::size_t>(v.Question - 1)];
        if (v.Meaning == Role::Ticked) {
            auto [at, added] = multiple.emplace(v.Question, measures.size());
            if (added) {
                Measure m;
                m.Question = v.Question;
                m.Name = "q" + std::to_string(v.Question);
                m.Exclusive = false;
                measures.push_back(std::move(m));
            }
            Measure& m = measures[at->second];
            // The variable and its column are added together, which keeps their positions equal as
            // Tally requires.
            m.Variables.push_back(&v);
            m.Columns.push_back(Utf8(OptionLabel(q.Option(v.Row))));
            continue;
        }
        Measure m;
        m.Question = v.Question;
        m.Name = v.Name;
        m.Variables.push_back(&v);
        if (v.Row > 0)
            m.Label = Utf8(OptionLabel(q.Option(v.Row)));
        if (v.Meaning == Role::Rank) {
            // The possible places are as many as the choices: with 3 choices the values are 1 to 3
            // in columns 0 to 2, and "нет ответа" follows as column 3.
            const std::size_t places = SplitList(q.Choices()).size();
            for (std::size_t k = 1; k <= places; ++k) {
                m.Values.push_back(static_cast<int>(k));
                m.Columns.push_back("место " + std::to_string(k));
            }
        } else {
            for (const auto& [value, label] : v.Values) {
                m.Values.push_back(value);
                m.Columns.push_back(label);
            }
        }
        m.Columns.push_back("нет ответа");
        measures.push_back(std::move(m));
    }
    // Added only now, when all the options of each question are in, so that this column is the
    // last one.
    for (const auto& [question, at] : multiple)
        measures[at].Columns.push_back("ничего не отмечено");
    return measures;
}

Breakdown BreakDown(const Table& table, const std::vector<Measure>& measures, GroupBy by)
{
    if (by == GroupBy::Territory)
        return Count(
            table, measures, [](const Row& row) { return row.Territory; }, SmallestGroup);
    return Count(
        table, measures, [](const Row& row) { return row.Age; }, SmallestGroup);
}

std::vector<std::vector<long long>> Totals(const Table& table, const std::vector<Measure>& measures)
{
    // One key for every row and a lower limit of 1 put all respondents into one group that is
    // never hidden.
    Breakdown all = Count(
        table, measures, [](const Row&) { return 0; }, 1);
    // An empty table has no group and so no counts; zeros are filled in so that callers can still
    // index every column.
    if (all.Shown.empty())
        for (std::size_t m = 0; m < measures.size(); ++m)
            all.Counts[m].assign(measures[m].Columns.size(), 0);
    // Counts is a member of a local object, so without std::move it would be copied.
    return std::move(all.Counts);
}

std::string GroupName(GroupBy by, int key)
{
    return by == GroupBy::Territory ? std::to_string(key) + ". " + TerritoryName(key) : AgeDescription(key);
}

std::vector<Battery> BatteriesOf(const Table& table, const std::vector<Measure>& measures)
{
    std::vector<Battery> batteries;
    // Kept aside until the loop is over: putting it in front earlier would shift the indexes held
    // in `grids`.
    Battery statements;
    for (const auto& label : StatementScale)
        statements.Scale.push_back(Utf8(label));
    std::map<int, std::size_t> grids;
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const Measure& m = measures[i];
        const TQuestion& q = table.Source->Records[static_cast<std::size_t>(m.Question - 1)];
        // A question joins the statements only if its columns are exactly the statement scale, in
        // order, plus the "no answer" column.
        if (q.Kind() == qkSingle && IsCheckBoxList(q.Choices()) && m.Columns.size() == statements.Scale.size() + 1 &&
            std::equal(statements.Scale.begin(), statements.Scale.end(), m.Columns.begin())) {
            statements.Items.push_back(i);
        } else if (q.Kind() == qkScale && m.Exclusive) {
            auto [at, added] = grids.emplace(m.Question, batteries.size());
            if (added) {
                Battery grid;
                grid.Question = m.Question;
                // Leaves out the last column, "нет ответа", which is not a point on the scale.
                grid.Scale.assign(m.Columns.begin(), m.Columns.end() - 1);
                batteries.push_back(std::move(grid));
            }
            batteries[at->second].Items.push_back(i);
        }
    }
    // A grid of two rows says little by one answer to both.
    std::erase_if(batteries, [](const Battery& b) { return b.Items.size() < 3; });
    // The same minimum of three as for grids; the statements then come first in the list.
    if (statements.Items.size() >= 3)
        batteries.insert(batteries.begin(), std::move(statements));
    return batteries;
}

// BatteriesOf gives a question number to grids only, since the statements are spread over many
// questions.
bool IsStatementBattery(const Battery& battery) { return battery.Question == 0; }

std::string BatteryName(const Table& table, const Battery& battery)
{
    if (IsStatementBattery(battery))
        return "на все утверждения";
    return "во всех строках таблицы (" +
           Utf8(QuestionLabelOf(table.Source->Records[static_cast<std::size_t>(battery.Question - 1)])) + " q" +
           std::to_string(battery.Question) + ")";
}

std::string SameAnswerFlag(const Table& table, const Battery& battery, int value)
{
    // The scale is indexed from 0 and answers from 1, so value 2 takes the second label.
    // SameAnswer's 0 must not be passed in.
    return "один и тот же ответ " + BatteryName(table, battery) + ": «" +
           battery.Scale[static_cast<std::size_t>(value - 1)] + "»";
}

// Works on one file at a time: AddFile turns it into a row, the batteries are tested on that row,
// and the row is dropped again.
std::vector<std::string> SameAnswerFinder::Flags(const results::CheckedFile& checked)
{
    AddFile(tables_, {}, checked);
    const auto table = tables_.Tables.find(checked.respondent.code);
    // Rows are cleared after each file that gave one, so an empty table means that this file added
    // none.
    if (table == tables_.Tables.end() || table->second.Rows.empty())
        return {};
    // Measures and batteries are worked out once per questionnaire and reused for later files.
    auto [known, added] = known_.try_emplace(table->first);
    if (added) {
        known->second.Measures = MeasuresOf(table->second);
        known->second.Batteries = BatteriesOf(table->second, known->second.Measures);
    }
    std::vector<std::string> flags;
    for (const Battery& battery : known->second.Batteries)
        if (const int value = SameAnswer(table->second.Rows.back(), known->second.Measures, battery))
            flags.push_back(SameAnswerFlag(table->second, battery, value));
    // Only the rows go. The table itself has to stay, because the remembered measures point to its
    // variables.
    table->second.Rows.clear();
    tables_.Invalid.clear();
    return flags;
}

std::string Statement(const TQuestion& question)
{
    const std::u16string& text = question.Text();
    const std::size_t label = QuestionLabelOf(question).size();
    // The question's label is cut off only when the text begins with "Вопрос ". The std::min keeps
    // substr within the text, as a start past the end would throw.
    std::u16string rest = OneLine(text.substr(text.starts_with(u"Вопрос ") ? std::min(label, text.size()) : 0));
    const std::size_t first = rest.find_first_not_of(u' ');
    const std::size_t last = rest.find_last_not_of(u' ');
    // A text of nothing but spaces gives an empty string.
    return first == std::u16string::npos ? std::string() : Utf8(rest.substr(first, last - first + 1));
}

// Returns the answer shared by all items, or 0 when there is none. Answers 3, 3, 3 give 3, while
// 3, 3, 2 and 3, 0, 3 give 0: one missing answer is enough to rule the battery out. Each item must
// be an exclusive measure, as only its first variable is read.
int SameAnswer(const Row& row, const std::vector<Measure>& measures, const Battery& battery)
{
    int same = 0;
    for (std::size_t item : battery.Items) {
        const int value = NumberOf(row, *measures[item].Variables.front());
        if (value <= 0 || (same != 0 && value != same))
            return 0;
        same = value;
    }
    return same;
}

// Sorts the rows by hash so that only rows of one hash need comparing in full, instead of every
// row with every other.
std::vector<std::vector<std::size_t>> SameContent(const Table& table)
{
    std::vector<std::pair<std::size_t, std::size_t>> hashed; // hash, row
    hashed.reserve(table.Rows.size());
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        hashed.emplace_back(HashOf(table.Rows[r]), r);
    // Pairs with equal hashes are ordered by row number, so each group lists its rows in table
    // order.
    std::sort(hashed.begin(), hashed.end());
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < hashed.size();) {
        std::size_t end = i + 1;
        while (end < hashed.size() && hashed[end].first == hashed[i].first)
            ++end;
        // Rows of one hash, split by their answers (a collision of hashes is not a likeness).
        std::vector<std::vector<std::size_t>> alike;
        // A hash held by a single row is skipped by the second condition, as it cannot form a
        // group.
        for (std::size_t k = i; k < end && end - i > 1; ++k) {
            const Row& row = table.Rows[hashed[k].second];
            // Comparing with the first row of a group is enough, because all its rows are equal.
            auto same = std::find_if(alike.begin(), alike.end(), [&](const std::vector<std::size_t>& g) {
                return SameAnswers(table.Rows[g.front()], row);
            });
            if (same == alike.end())
                alike.push_back({hashed[k].second});
            else
                same->push_back(hashed[k].second);
        }
        for (std::vector<std::size_t>& g : alike) {
            const std::string first = FileName(table.Rows[g.front()].File);
            // Folders are ignored: equal rows from "a/x.dat" and "b/x.dat" alone are not reported,
            // but a third one from "b/y.dat" brings in all three.
            const bool named =
                std::any_of(g.begin(), g.end(), [&](std::size_t r) { return FileName(table.Rows[r].File) != first; });
            if (g.size() > 1 && named)
                groups.push_back(std::move(g));
        }
        i = end;
    }
    // Puts the groups in order of their first row; until here they follow the hash values.
    std::sort(groups.begin(), groups.end());
    return groups;
}

} // namespace survey
