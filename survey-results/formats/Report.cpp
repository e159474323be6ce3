/*
 * Turns the survey's tables into one HTML page and writes it to disk. ReportHtml puts out the
 * totals, the skipped files and the links, then a section for each table from a TableReport and a
 * section for each pair of parent and pupil tables that are both there. A TableReport first
 * computes the measures, breakdowns and batteries of its table; its methods then return pieces of
 * HTML that Html joins in page order. Question picks the layout by the kind of question and adds
 * the typed answers and the breakdowns by group. Most shares are taken of all respondents of the
 * table, so missing answers count in them.
 */
#include "survey-results/formats/Report.h"

#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Breakdown.h"
#include "survey-results/formats/Comparison.h"
#include "survey-results/formats/Html.h"
#include "survey-results/formats/Text.h"

#include "catalogue/Display.h"

#include <algorithm>
#include <map>

namespace survey {

namespace {

using namespace html;

// Typed answers shown under a question, the most frequent first; the workbook holds them all.
constexpr std::size_t ShownTexts = 20;
// The bars of a grid are shorter: its row also holds a share for each item of the scale.
constexpr int GridBarWidth = 140;

// Label goes into the page as it stands: whoever fills it escapes the texts and may add markup of
// their own.
struct Frequency {
    std::string Label; // escaped HTML
    long long Count = 0;
};

// Option | number | share | bar, the share of all respondents of the questionnaire.
std::string FrequencyTable(const char* what, const std::vector<Frequency>& rows, long long base)
{
    std::string s =
        "<table class=\"freq\"><thead><tr><th>" + std::string(what) +
        "</th><th class=\"n\">Число</th><th class=\"n\">Доля</th><th class=\"chart\"></th></tr></thead><tbody>";
    for (const Frequency& f : rows)
        s += "<tr><td>" + f.Label + "</td><td class=\"n\">" + std::to_string(f.Count) + "</td><td class=\"n\">" +
             Percent(f.Count, base) + "</td><td class=\"chart\">" + Bar(f.Count, base) + "</td></tr>";
    return s + "</tbody></table>";
}

// One row of a rating grid or a ranking: the parts of the respondents by the item they chose, as one bar.
std::string StackedBar(const std::vector<long long>& counts, long long base, const std::vector<std::u16string>& names)
{
    // Widths are shares of the whole base, so missing answers leave the right end empty: with a
    // base of 20, counts of 5 and 10 give parts 35 and 70 wide, and 35 of the 140 stay blank.
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"bar\" width=\"" + std::to_string(GridBarWidth) +
                    "\" height=\"14\" viewBox=\"0 0 " + std::to_string(GridBarWidth) + " 14\">";
    double x = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Skips empty parts and avoids a division by zero. The colour goes by the index i, not by
        // the parts drawn, so it still matches the legend after a skip.
        if (counts[i] == 0 || base <= 0)
            continue;
        const double w = static_cast<double>(GridBarWidth) * static_cast<double>(counts[i]) / static_cast<double>(base);
        s += "<rect x=\"" + Point(x) + "\" y=\"0\" width=\"" + Point(w) + "\" height=\"14\" fill=\"" + Colour(i) +
             "\"><title>" + Esc(names[i]) + ": " + std::to_string(counts[i]) + " (" + Percent(counts[i], base) +
             ")</title></rect>";
        x += w;
    }
    return s + "</svg>";
}

std::string Legend(const std::vector<std::u16string>& names)
{
    std::vector<std::string> utf8;
    std::vector<const char*> colours;
    for (const std::u16string& name : names) {
        // The size before the push is the index of this name, so colours follow the order of the
        // names as in StackedBar.
        colours.push_back(Colour(utf8.size()));
        utf8.push_back(Utf8(name));
    }
    // The prefix is needed: the function above hides the one of the same name in html from an
    // unqualified call.
    return html::Legend(utf8, colours);
}

// Writes the section of one table. It keeps a reference to the table, which must outlive it and
// stay unchanged, since the figures computed in the constructor and the pointers and views used
// while writing all refer to its rows and variables.
class TableReport {
public:
    explicit TableReport(const Table& table)
        : t_(table), base_(static_cast<long long>(table.Rows.size())), measures_(MeasuresOf(table)),
          byTerritory_(BreakDown(table, measures_, GroupBy::Territory)),
          byAge_(BreakDown(table, measures_, GroupBy::Age)), batteries_(BatteriesOf(table, measures_))
    {
    }

    std::string Html()
    {
        // The id is the target of the link that ReportHtml writes for this table, so both must be
        // built alike.
        std::string s = "<section class=\"questionnaire\" id=\"a" + std::to_string(t_.Code) + "\"><h2>Анкета " +
                        std::to_string(t_.Code) + ". " + Esc(t_.Source->Title) + "</h2>";
        s += "<p class=\"total\">Респондентов: <b>" + std::to_string(base_) + "</b></p>";
        s += Profile();
        s += Quality();
        // Only batteries of statements get the chart, which relies on a scale with a middle item;
        // the others still count in Quality.
        for (const Battery& battery : batteries_)
            if (IsStatementBattery(battery))
                s += Diverging(battery);
        for (std::size_t i = 0; i < t_.Source->Records.size(); ++i)
            s += Question(static_cast<int>(i) + 1);
        return s + "</section>";
    }

private:
    // Flags for a person to look at, never reasons to leave a respondent out.
    std::string Quality() const
    {
        std::string rows;
        for (const Battery& battery : batteries_) {
            // Each respondent adds at most one to a battery, but may be counted again in the row
            // of another battery.
            long long same = 0;
            for (const Row& row : t_.Rows)
                same += SameAnswer(row, measures_, battery) != 0;
            const std::string what =
                "Один и тот же ответ " + BatteryName(t_, battery) +
                (IsStatementBattery(battery) ? " (" + std::to_string(battery.Items.size()) + ")" : std::string());
            rows += "<tr data-flag=\"same-answer\" data-q=\"" + std::to_string(battery.Question) + "\"><td>" +
                    Esc(what) + "</td><td class=\"n\">" + std::to_string(same) + "</td>" + ShareCell(same, base_) +
                    "</tr>";
        }
        const std::vector<std::vector<std::size_t>> alike = SameContent(t_);
        // Counts the files in the groups, not the groups: groups of 3 and 2 files give 2 in the
        // row's text and 5 in its number column.
        long long files = 0;
        for (const auto& group : alike)
            files += static_cast<long long>(group.size());
        rows += "<tr data-flag=\"same-content\"><td>Файлы с одинаковым содержимым под разными именами (групп: " +
                std::to_string(alike.size()) + ")</td><td class=\"n\">" + std::to_string(files) + "</td>" +
                ShareCell(files, base_) + "</tr>";
        std::string s = "<div class=\"question\"><h3>Качество ответов</h3><table class=\"quality\"><thead><tr>"
                        "<th>Признак</th><th class=\"n\">Респондентов</th><th class=\"n\">Доля</th></tr></thead>"
                        "<tbody>" +
                        rows + "</tbody></table>";
        if (!alike.empty()) {
            s += "<table class=\"alike\"><thead><tr><th>Файлы с одинаковым содержимым</th></tr></thead><tbody>";
            // The limit is on groups; a group that is shown lists all its files.
            for (std::size_t g = 0; g < std::min(alike.size(), ShownTexts); ++g) {
                std::string names;
                for (std::size_t r : alike[g])
                    names += (names.empty() ? "" : ", ") + t_.Rows[r].File;
                s += "<tr><td>" + Esc(names) + "</td></tr>";
            }
            s += "</tbody></table>";
        }
        return s + "<p class=\"note\">Это признаки для проверки, а не ошибки: ни один респондент не исключён. "
                   "Одинаковые файлы под разными именами — разные респонденты (например, ученики одного класса, "
                   "ответившие одинаково). Полный список — на листе «Качество» книги Excel и в выводе survey-results "
                   "check.</p></div>";
    }

    // The statements as one chart, each a bar from "Нет" on the left to "Да" on the right around the middle of
    // the neutral answer; shares of all respondents, so a bar is shorter by its missing answers.
    std::string Diverging(const Battery& battery) const
    {
        constexpr double Half = 210, Height = 16;
        // From "Нет" to "Да": the scale's items in reverse, with their colours.
        const char* colours[] = {"#d9722b", "#f2b36b", "#c9c9c9", "#8fbde6", "#1f5f99"};
        // The colours are taken by position from the left, so the scale must not have more items
        // than there are colours, five. With five items the middle one, n / 2 = 2, gets the grey.
        const std::size_t n = battery.Scale.size();
        std::vector<std::string> names(battery.Scale.rbegin(), battery.Scale.rend());
        std::string s = "<div class=\"question\"><h3>Утверждения: от «" + Esc(names.front()) + "» к «" +
                        Esc(names.back()) + "»</h3>" +
                        html::Legend(names, std::vector<const char*>(std::begin(colours), std::end(colours))) +
                        "<table class=\"diverging\"><tbody>";
        // The first index is the measure, as in measures_, and the second the column of its scale,
        // so battery.Items can index both.
        const std::vector<std::vector<long long>> totals = Totals(t_, measures_);
        for (std::size_t item : battery.Items) {
            const Measure& m = measures_[item];
            const std::vector<long long>& counts = totals[item];
            auto width = [&](std::size_t value) {
                return base_ > 0 ? Half * static_cast<double>(counts[value]) / static_cast<double>(base_) : 0.0;
            };
            // Finds the left edge that puts the centre of the middle answer on the line. With 100
            // respondents and counts of 40, 20, 10, 20, 10 in scale order, the widths are 84, 42,
            // 21, 42, 21; the loop takes off columns 4 and 3, 21 + 42, then half the middle, 10.5,
            // so x = 136.5. The middle part then runs from 199.5 to 220.5, around 210.
            double x = Half;
            for (std::size_t v = n; v-- > n / 2 + 1;)
                x -= width(v);
            x -= width(n / 2) / 2;
            // The middle line first, standing out above and below the parts.
            std::string bar = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Point(2 * Half) + "\" height=\"" +
                              Point(Height + 4) + "\" viewBox=\"0 0 " + Point(2 * Half) + " " + Point(Height + 4) +
                              "\"><line x1=\"" + Point(Half) + "\" y1=\"0\" x2=\"" + Point(Half) + "\" y2=\"" +
                              Point(Height + 4) + "\" stroke=\"#222\" stroke-width=\"1\" />";
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t v = n - 1 - k; // the column of the k-th part from the left
                const double w = width(v);
                bar += "<rect x=\"" + Point(x) + "\" y=\"2\" width=\"" + Point(w) + "\" height=\"" + Point(Height) +
                       "\" fill=\"" + colours[k] + "\"><title>" + Esc(battery.Scale[v]) + ": " +
                       std::to_string(counts[v]) + " (" + Percent(counts[v], base_) + ")</title></rect>";
                // A number is written only where the part has room for it: of 100 respondents, 12
                // give a width of 25.2 and a number, 11 give 23.1 and none, though the tooltip
                // still has the count. Adding 5 before dividing by 10 rounds tenths to whole
                // percent, so 125 becomes 13. The two outer colours are dark and take white
                // digits.
                if (w >= 24)
                    bar += "<text x=\"" + Point(x + w / 2) +
                           "\" y=\"14\" text-anchor=\"middle\" font-size=\"10\" fill=\"" +
                           (k == 0 || k + 1 == n ? "#fff" : "#222") + "\">" +
                           std::to_string((PercentTenths(counts[v], base_) + 5) / 10) + "</text>";
                x += w;
            }
            bar += "</svg>";
            // Questions are numbered from 1, Records from 0.
            const TQuestion& q = t_.Source->Records[static_cast<std::size_t>(m.Question - 1)];
            s += "<tr data-q=\"" + m.Name + "\"><td class=\"statement\">" + std::to_string(m.Question) + ". " +
                 Esc(Statement(q)) + "</td><td class=\"diverging-bar\">" + bar + "</td></tr>";
        }
        return s +
               "</tbody></table><p class=\"note\">Доли от всех респондентов анкеты, числа на полосах — "
               "в процентах; середина полосы — середина ответа «" +
               Esc(battery.Scale[n / 2]) + "».</p></div>";
    }

    // The answers to one measure by the groups of a breakdown; the groups too small to show named in a note.
    std::string ByGroups(std::size_t item, const Breakdown& b, GroupBy by) const
    {
        // With a single group the table would only repeat the figures of the whole questionnaire.
        // Hidden groups count here, so one shown and one hidden group still give a table and a
        // note.
        if (b.Shown.size() + b.Hidden.size() <= 1)
            return {};
        const Measure& m = measures_[item];
        const char* title = by == GroupBy::Territory ? "По территориям" : "По возрасту";
        std::string s = "<div class=\"by\"><p class=\"byhead\">" + std::string(title) +
                        (m.Label.empty() ? std::string() : ": " + Esc(m.Label)) + "</p>";
        if (!b.Shown.empty()) {
            s += "<table class=\"by\" data-q=\"" + m.Name + "\" data-by=\"" +
                 (by == GroupBy::Territory ? "territory" : "age") + "\"><thead><tr><th>" +
                 (by == GroupBy::Territory ? "Территория" : "Возраст") + "</th><th class=\"n\">Респондентов</th>";
            for (const std::string& column : m.Columns)
                s += "<th class=\"n\">" + Esc(column) + "</th>";
            s += "</tr></thead><tbody>";
            for (std::size_t g = 0; g < b.Shown.size(); ++g) {
                s += "<tr data-group=\"" + std::to_string(b.Shown[g].Key) + "\"><td>" +
                     Esc(GroupName(by, b.Shown[g].Key)) + "</td><td class=\"n\">" +
                     std::to_string(b.Shown[g].Respondents) + "</td>";
                // The base is the group's own respondents, not base_, so that groups of different
                // sizes can be compared.
                for (std::size_t c = 0; c < m.Columns.size(); ++c)
                    s += ShareCell(b.Count(measures_, item, g, c), b.Shown[g].Respondents);
                s += "</tr>";
            }
            s += "</tbody></table>";
        }
        if (!b.Hidden.empty()) {
            // The small groups are given by name alone, without their size or answers.
            std::string names;
            for (const Group& g : b.Hidden)
                names += (names.empty() ? "" : "; ") + GroupName(by, g.Key);
            s += "<p class=\"note\">Не показаны группы меньше " + std::to_string(SmallestGroup) +
                 " респондентов (&lt;" + std::to_string(SmallestGroup) +
                 "), чтобы по ответам нельзя было узнать "
                 "ребёнка: " +
                 Esc(names) + ".</p>";
        }
        return s + "</div>";
    }

    std::string Profile()
    {
        // The maps sort by code, so the rows follow the numbers of territories and ages rather
        // than their frequency, and a code that no respondent has gets no row.
        std::map<int, long long> territories, ages;
        for (const Row& row : t_.Rows) {
            ++territories[row.Territory];
            ++ages[row.Age];
        }
        std::vector<Frequency> rows;
        for (const auto& [n, count] : territories)
            rows.push_back({std::to_string(n) + ". " + Esc(TerritoryName(n)), count});
        std::string s = "<div class=\"question\"><h3>Респонденты по территориям</h3>" +
                        FrequencyTable("Территория", rows, base_) + "</div>";
        rows.clear();
        for (const auto& [n, count] : ages)
            rows.push_back(
                {Esc(AgeDescription(n)) + " <span class=\"code\">(код " + std::to_string(n) + ")</span>", count});
        return s + "<div class=\"question\"><h3>Респонденты по возрасту</h3>" + FrequencyTable("Возраст", rows, base_) +
               "</div>";
    }

    std::vector<const Variable*> VariablesOf(int question) const
    {
        // The pointers lead into the table's own list and keep its order, which becomes the order
        // of the rows in Ticks and Grid.
        std::vector<const Variable*> vs;
        for (const Variable& v : t_.Variables)
            if (v.Question == question)
                vs.push_back(&v);
        return vs;
    }

    // Slot is an index into Numbers here but into Texts for a typed variable, so this may be
    // called only for variables whose answers are stored as numbers.
    std::int16_t Number(const Row& row, const Variable& v) const
    {
        return row.Numbers[static_cast<std::size_t>(v.Slot)];
    }

    // The typed answers grouped: each text once with how many gave it, the most frequent first, at most
    // ShownTexts of them; the rest are in the workbook's column of the variable.
    std::string Texts(const Variable& v) const
    {
        // The keys are views of the texts in the rows, not copies. Texts are compared exactly, so
        // a difference in case or spacing makes two answers; blank ones are left out of both the
        // counts and the total.
        std::map<std::u16string_view, long long> counts;
        long long total = 0;
        for (const Row& row : t_.Rows)
            if (const std::u16string& text = row.Texts[static_cast<std::size_t>(v.Slot)]; !text.empty()) {
                ++counts[text];
                ++total;
            }
        if (counts.empty())
            return {};
        std::vector<std::pair<std::u16string_view, long long>> texts(counts.begin(), counts.end());
        // The map gives the texts in sorted order and a stable sort keeps it among equal counts,
        // so the same data gives the same page and the same choice of shown texts.
        std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string s =
            "<div class=\"texts\"><p>" +
            Esc(OptionLabel(t_.Source->Records[static_cast<std::size_t>(v.Question - 1)].Option(v.Row))) +
            " — ответы своими словами: " + std::to_string(total) + ", разных " + std::to_string(texts.size()) +
            "</p><table class=\"typed\"><thead><tr><th>Ответ</th><th class=\"n\">Число</th></tr></thead><tbody>";
        // With 27 different texts the table has 20 rows and the note below it appears; with 20 or
        // fewer there is no note.
        const std::size_t shown = std::min(texts.size(), ShownTexts);
        for (std::size_t i = 0; i < shown; ++i)
            s += "<tr><td>" + Esc(texts[i].first) + "</td><td class=\"n\">" + std::to_string(texts[i].second) +
                 "</td></tr>";
        s += "</tbody></table>";
        if (shown < texts.size())
            s += "<p class=\"note\">Показаны " + std::to_string(shown) + " самых частых из " +
                 std::to_string(texts.size()) +
                 " разных ответов; все ответы — в книге Excel (survey-results export), "
                 "столбец " +
                 v.Name + ".</p>";
        return s + "</div>";
    }

    std::string Question(int position)
    {
        const TQuestion& q = t_.Source->Records[static_cast<std::size_t>(position - 1)];
        std::string s = "<div class=\"question\"><h3>" + Lines(q.Text()) + " <span class=\"code\">(q" +
                        std::to_string(position) + ")</span></h3>";
        if (!q.Comment().empty())
            s += "<p class=\"comment\">" + Lines(q.Comment()) + "</p>";
        const std::vector<const Variable*> vs = VariablesOf(position);
        // A single choice is read from the first variable of its question, so there must be one
        // and it must hold the code. Its typed answer, if any, is a separate variable and follows
        // below, as for the other kinds. Any kind not named here is shown as ticks.
        if (q.Kind() == qkSingle)
            s += Single(*vs.front());
        else if (q.Kind() == qkScale || q.Kind() == qkRank)
            s += Grid(q, vs);
        else
            s += Ticks(vs);
        for (const Variable* v : vs)
            if (v->Meaning == Role::Typed)
                s += Texts(*v);
        s += "</div>";
        // A question can have several measures, and each gets its own pair of tables after the
        // question's block is closed. The index is kept, since the breakdowns are asked by
        // position in measures_.
        for (std::size_t item = 0; item < measures_.size(); ++item)
            if (measures_[item].Question == position)
                s += ByGroups(item, byTerritory_, GroupBy::Territory) + ByGroups(item, byAge_, GroupBy::Age);
        return s;
    }

    std::string Single(const Variable& v)
    {
        // Counts every stored value, the codes for missing answers included. The options are then
        // listed in the order of v.Values, and one that nobody chose appears with 0, as looking it
        // up in the map creates a zero.
        std::map<int, long long> counts;
        for (const Row& row : t_.Rows)
            ++counts[Number(row, v)];
        std::vector<Frequency> rows;
        for (const auto& [value, label] : v.Values)
            rows.push_back({Esc(label), counts[value]});
        // These rows appear only when needed. They share the base with the options: of 10
        // respondents with 6, 3 and 1 blank, the shares are 60, 30 and 10 percent.
        if (counts[NotGiven])
            rows.push_back({"<i>нет ответа</i>", counts[NotGiven]});
        if (counts[Ambiguous])
            rows.push_back({"<i>отмечено несколько вариантов</i>", counts[Ambiguous]});
        return FrequencyTable("Вариант ответа", rows, base_);
    }

    std::string Ticks(const std::vector<const Variable*>& vs)
    {
        // One respondent may tick several options, so the shares can add up to more than 100
        // percent: 7 and 5 ticks from 10 respondents give 70 and 50. Those who ticked nothing are
        // counted separately, row by row, because the option counts cannot tell how many they are.
        std::vector<Frequency> rows;
        long long none = 0;
        for (const Row& row : t_.Rows) {
            bool any = false;
            for (const Variable* v : vs)
                any = any || (v->Meaning == Role::Ticked && Number(row, *v) == 1);
            none += !any;
        }
        for (const Variable* v : vs) {
            // A typed variable of the question has no tick to count; Question shows its texts.
            if (v->Meaning != Role::Ticked)
                continue;
            long long n = 0;
            for (const Row& row : t_.Rows)
                n += Number(row, *v) == 1;
            const TQuestion& q = t_.Source->Records[static_cast<std::size_t>(v->Question - 1)];
            rows.push_back({Esc(OptionLabel(q.Option(v->Row))), n});
        }
        if (none)
            rows.push_back({"<i>ничего не отмечено</i>", none});
        return FrequencyTable("Вариант ответа", rows, base_);
    }

    // A row per item: the share of each scale item (or rank), the bar, and for a ranking the mean rank.
    std::string Grid(const TQuestion& q, const std::vector<const Variable*>& vs)
    {
        const bool ranking = q.Kind() == qkRank;
        const std::vector<std::u16string> items = SplitList(q.Choices());
        // The names are for the headings, legend and tooltips; the number of items still sets the
        // range of valid answers below.
        std::vector<std::u16string> names = items;
        if (ranking)
            for (auto& name : names)
                name = u"место " + name;
        std::string s = Legend(names) + "<table class=\"grid\"><thead><tr><th>" +
                        (ranking ? "Положение" : "Характеристика") + "</th>";
        for (const std::u16string& name : names)
            s += "<th class=\"n\">" + Esc(name) + "</th>";
        s += "<th class=\"n\">Нет ответа</th>";
        if (ranking)
            s += "<th class=\"n\">Среднее место</th>";
        s += "<th class=\"chart\"></th></tr></thead><tbody>";
        std::vector<Frequency> ticked;
        for (const Variable* v : vs) {
            // A tick has no place on the scale, so these are collected for a table of their own
            // after the grid.
            if (v->Meaning == Role::Ticked) {
                long long n = 0;
                for (const Row& row : t_.Rows)
                    n += Number(row, *v) == 1;
                ticked.push_back({Esc(OptionLabel(q.Option(v->Row))), n});
                continue;
            }
            if (v->Meaning != Role::Rating && v->Meaning != Role::Rank)
                continue;
            std::vector<long long> counts(items.size(), 0);
            long long missing = 0, sum = 0, given = 0;
            for (const Row& row : t_.Rows) {
                const int value = Number(row, *v);
                // Answers are numbered from 1 and index the counts from 0. Whatever lies outside
                // the scale, such as the codes for no answer and for several marks, goes into the
                // one column of missing answers.
                if (value >= 1 && static_cast<std::size_t>(value) <= items.size()) {
                    ++counts[static_cast<std::size_t>(value - 1)];
                    sum += value;
                    ++given;
                } else {
                    ++missing;
                }
            }
            s += "<tr><td>" + Esc(OptionLabel(q.Option(v->Row))) + "</td>";
            for (long long n : counts)
                s += "<td class=\"n\" title=\"" + std::to_string(n) + "\">" + Percent(n, base_) + "</td>";
            s += "<td class=\"n\">" + Percent(missing, base_) + "</td>";
            // The mean is taken over the ranks given, unlike the shares, which are taken of all
            // respondents: ranks 1, 2, 2 and one missing give 5 / 3, about 1.67. With no rank at
            // all a dash stands in, which also avoids dividing by zero.
            if (ranking)
                s += "<td class=\"n\">" +
                     (given ? DecimalComma(static_cast<double>(sum) / static_cast<double>(given), 2) : "—") + "</td>";
            s += "<td class=\"chart\">" + StackedBar(counts, base_, names) + "</td></tr>";
        }
        s += "</tbody></table>";
        if (!ticked.empty())
            s += FrequencyTable("Своё положение", ticked, base_);
        return s;
    }

    // The order of these fields matters: members are initialised as declared, and the breakdowns
    // and batteries are computed from measures_. They also refer to measures by index, so that
    // list must not be reordered afterwards.
    const Table& t_;
    long long base_;
    std::vector<Measure> measures_;
    Breakdown byTerritory_, byAge_;
    std::vector<Battery> batteries_;
};

} // namespace

std::string ReportHtml(const Survey& survey)
{
    std::size_t respondents = 0;
    for (const auto& [code, table] : survey.Tables)
        respondents += table.Rows.size();
    std::string s = PageStart("Результаты анкетирования");
    s += "<p>Прочитано файлов: <b>" + std::to_string(survey.Files) + "</b>; в отчёте респондентов: <b>" +
         std::to_string(respondents) + "</b>; пропущено файлов с ошибками: <b>" +
         std::to_string(survey.Invalid.size()) + "</b>.</p>\n";
    if (!survey.Invalid.empty()) {
        s += "<div class=\"skipped\"><p>Пропущены файлы с ошибками:</p><ul>";
        // A line number of 0 means that the error has no line to show.
        for (const Skipped& f : survey.Invalid)
            s += "<li>" + Esc(f.File) + (f.Line > 0 ? ":" + std::to_string(f.Line) : std::string()) + ": " +
                 Esc(f.Message) + "</li>";
        s += "</ul></div>\n";
    }
    s += "<nav><ul>";
    for (const auto& [code, table] : survey.Tables)
        s += "<li><a href=\"#a" + std::to_string(code) + "\">Анкета " + std::to_string(code) + ". " +
             Esc(table.Source->Title) + "</a> — " + std::to_string(table.Rows.size()) + "</li>";
    // The test is the same as in the loop that writes the pair sections, both tables present, so
    // that no link is left without its section.
    for (const auto& [parent, pupil] : ParentPupilPairs)
        if (survey.Tables.contains(parent) && survey.Tables.contains(pupil))
            s += "<li><a href=\"#p" + std::to_string(parent) + "-" + std::to_string(pupil) +
                 "\">Родители и обучающиеся рядом: анкеты " + std::to_string(parent) + " и " + std::to_string(pupil) +
                 "</a></li>";
    s += "</ul></nav>\n";
    for (const auto& [code, table] : survey.Tables)
        s += TableReport(table).Html() + "\n";
    for (const auto& [parent, pupil] : ParentPupilPairs) {
        const auto p = survey.Tables.find(parent), q = survey.Tables.find(pupil);
        if (p != survey.Tables.end() && q != survey.Tables.end())
            s += PairSection(p->second, q->second) + "\n";
    }
    return s + PageEnd();
}

void WriteReport(const Survey& survey, const std::filesystem::path& output, bool replace)
{
    AtomicFile file(output);
    file.Write(ReportHtml(survey));
    // Comes last, so that if building or writing the page throws, control never gets here.
    file.CommitOrRefuse(replace);
}

} // namespace survey
