/*
 * Reduces survey tables to counts and renders two comparisons of them as HTML. CountOf turns one
 * table into parallel lists of measures and totals, and Summarize does so for each questionnaire
 * of a collection. PairSection sets two tables beside each other as a fragment of a page, while
 * ComparisonHtml builds a whole page from two collections and WriteComparison sends it to a file.
 * Both renderers match measures through Like and pass over those without a counterpart, and each
 * share is taken of the respondents of its own side.
 */
#include "survey-results/formats/Comparison.h"

#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Breakdown.h"
#include "survey-results/formats/Html.h"
#include "survey-results/formats/Text.h"

#include <algorithm>

namespace survey {

using namespace html;

namespace {

// The width of the track and of a bar at 100%. It is also the width of the viewBox, so one SVG
// unit is one pixel.
constexpr int PairBarWidth = 160;

// Two bars, before (grey) and after (blue), of the same scale.
std::string TwoBars(long long before, long long beforeWhole, long long after, long long afterWhole)
{
    // The multiplication is done in double, so small shares are not cut to zero: 5 of 20 gives 160
    // * 5 / 20 = 40. A table with no respondents gives an empty bar instead of a division by zero.
    auto width = [](long long part, long long whole) {
        return whole > 0 ? static_cast<double>(PairBarWidth) * static_cast<double>(part) / static_cast<double>(whole)
                         : 0.0;
    };
    const std::string w = std::to_string(PairBarWidth);
    // SVG paints in the order written, so the pale track comes first. The bars take y 1 to 6 and 8
    // to 13 of the height of 14, which leaves a gap between them.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"bar\" width=\"" + w + "\" height=\"14\" viewBox=\"0 0 " +
           w + " 14\"><rect x=\"0\" y=\"0\" width=\"" + w +
           "\" height=\"14\" fill=\"#eef2f6\" /><rect x=\"0\" "
           "y=\"1\" width=\"" +
           Point(width(before, beforeWhole)) +
           "\" height=\"5\" fill=\"#9b9b9b\" /><rect x=\"0\" "
           "y=\"8\" width=\"" +
           Point(width(after, afterWhole)) + "\" height=\"5\" fill=\"#1f5f99\" /></svg>";
}

} // namespace

// The name alone is not enough, since a question may keep its number while its options change.
// Equal columns, in the same order, let callers use one column index for both sets of counts. The
// pointer leads into this object's Counts and holds only while they are neither changed nor
// destroyed.
const std::vector<long long>* Collection::Counted::Like(const Measure& other) const
{
    for (std::size_t i = 0; i < Measures.size(); ++i)
        if (Measures[i].Name == other.Name && Measures[i].Columns == other.Columns)
            return &Counts[i];
    return nullptr;
}

Collection::Counted CountOf(const Table& table)
{
    Collection::Counted c;
    c.Source = table.Source;
    c.Rows = static_cast<long long>(table.Rows.size());
    c.Measures = MeasuresOf(table);
    c.Counts = Totals(table, c.Measures);
    // The variables are pointers into the table, which may be gone before the counts are used.
    // They are cleared only after Totals, which is given the measures with their variables. Source
    // is still a pointer, so the questionnaire must outlive the result.
    for (Measure& m : c.Measures)
        m.Variables.clear();
    return c;
}

Collection Summarize(const Survey& survey)
{
    Collection c;
    c.Files = survey.Files;
    c.Invalid = survey.Invalid.size();
    for (const auto& [code, table] : survey.Tables) {
        // A sum over all questionnaires for the head of the page; shares use the Rows of their own
        // table instead.
        c.Respondents += table.Rows.size();
        c.Tables.emplace(code, CountOf(table));
    }
    return c;
}

// Follows the parents' statements in their order and writes three table rows for each one that
// Like finds among the pupils' measures. A statement must therefore have the same question name in
// both questionnaires, not only the same answers.
std::string PairSection(const Table& parents, const Table& pupils)
{
    const Collection::Counted a = CountOf(parents), b = CountOf(pupils);
    // Made anew because the copy in a has lost its variables. Both lists come from the same table,
    // so the item indices of a battery fit a.Measures and a.Counts as well.
    const std::vector<Measure> measures = MeasuresOf(parents);
    const std::string codes = std::to_string(parents.Code) + "-" + std::to_string(pupils.Code);
    std::string s = "<section class=\"pair\" id=\"p" + codes + "\"><h2>Родители и обучающиеся рядом: анкеты " +
                    std::to_string(parents.Code) + " и " + std::to_string(pupils.Code) + "</h2>";
    s += "<p>Родителей: <b>" + std::to_string(a.Rows) + "</b>, обучающихся: <b>" + std::to_string(b.Rows) +
         "</b>. Доли — от числа респондентов своей анкеты; разница — обучающиеся минус родители, в процентных "
         "пунктах. Утверждения — в словах анкеты для родителей.</p>";
    // The table is opened at the first statement both sides share, whose columns give the
    // headings. With no such statement no table is opened, and the same flag keeps the closing
    // tags out.
    bool header = false;
    for (const Battery& battery : BatteriesOf(parents, measures)) {
        if (!IsStatementBattery(battery))
            continue;
        for (std::size_t item : battery.Items) {
            const Measure& m = a.Measures[item];
            const std::vector<long long>* other = b.Like(m);
            if (!other)
                continue;
            if (!header) {
                s += "<table class=\"pair\"><thead><tr><th>Утверждение</th><th>Кто отвечал</th>";
                for (const std::string& column : m.Columns)
                    s += "<th class=\"n\">" + Esc(column) + "</th>";
                s += "</tr></thead><tbody>";
                header = true;
            }
            const std::vector<long long>& mine = a.Counts[item];
            // Questions are numbered from 1 and records from 0: question 12 is Records[11].
            const TQuestion& q = parents.Source->Records[static_cast<std::size_t>(m.Question - 1)];
            // The statement cell spans the rows of parents, pupils and difference, so the next two
            // rows must not have a cell for it.
            s += "<tr data-q=\"" + m.Name + "\" data-who=\"" + std::to_string(parents.Code) +
                 "\"><td rowspan=\"3\" class=\"statement\">" + std::to_string(m.Question) + ". " + Esc(Statement(q)) +
                 "</td><td>Родители</td>";
            for (long long n : mine)
                s += ShareCell(n, a.Rows);
            s += "</tr><tr data-q=\"" + m.Name + "\" data-who=\"" + std::to_string(pupils.Code) +
                 "\"><td>Обучающиеся</td>";
            for (long long n : *other)
                s += ShareCell(n, b.Rows);
            s += "</tr><tr data-q=\"" + m.Name + "\" data-who=\"difference\" class=\"difference\"><td>Разница</td>";
            // Like has checked that the columns are equal, so c means the same answer on both
            // sides. Parents stand in the place of "before", which makes the result pupils less
            // parents: 30 of 40 against 45 of 50 is 75% against 90%, a difference of 15 points.
            for (std::size_t c = 0; c < mine.size(); ++c)
                s += ChangeCell(mine[c], a.Rows, (*other)[c], b.Rows);
            s += "</tr>";
        }
    }
    if (header)
        s += "</tbody></table>";
    return s + "</section>";
}

std::string ComparisonHtml(const Collection& before, const Collection& after)
{
    std::string s = PageStart("Сравнение двух сборов");
    s += "<p>Прежний сбор: прочитано файлов <b>" + std::to_string(before.Files) + "</b>, респондентов <b>" +
         std::to_string(before.Respondents) + "</b>, пропущено файлов с ошибками <b>" + std::to_string(before.Invalid) +
         "</b>.<br />Новый сбор: прочитано файлов <b>" + std::to_string(after.Files) + "</b>, респондентов <b>" +
         std::to_string(after.Respondents) + "</b>, пропущено файлов с ошибками <b>" + std::to_string(after.Invalid) +
         "</b>.</p><p class=\"note\">Доли — от числа респондентов анкеты в своём сборе; изменение — новая доля минус "
         "прежняя, в процентных пунктах. Серая полоса — прежний сбор, синяя — новый.</p>\n";
    // Codes held by one collection alone are listed at the top, because the loop over
    // questionnaires below passes them by in silence.
    std::string onlyBefore, onlyAfter;
    for (const auto& [code, table] : before.Tables)
        if (!after.Tables.contains(code))
            onlyBefore += (onlyBefore.empty() ? "" : ", ") + std::to_string(code);
    for (const auto& [code, table] : after.Tables)
        if (!before.Tables.contains(code))
            onlyAfter += (onlyAfter.empty() ? "" : ", ") + std::to_string(code);
    if (!onlyBefore.empty())
        s += "<p class=\"note\">Только в прежнем сборе (не сравниваются): анкеты " + onlyBefore + ".</p>\n";
    if (!onlyAfter.empty())
        s += "<p class=\"note\">Только в новом сборе (не сравниваются): анкеты " + onlyAfter + ".</p>\n";

    for (const auto& [code, table] : after.Tables) {
        const auto old = before.Tables.find(code);
        if (old == before.Tables.end())
            continue;
        const Collection::Counted &was = old->second, &now = table;
        s += "<section class=\"questionnaire\" id=\"a" + std::to_string(code) + "\"><h2>Анкета " +
             std::to_string(code) + ". " + Esc(table.Source->Title) + "</h2>";
        s += "<p class=\"total\">Респондентов: было <b>" + std::to_string(was.Rows) + "</b>, стало <b>" +
             std::to_string(now.Rows) + "</b></p>";
        // Zero means that no question block is open, which works because question numbers start at
        // 1.
        int question = 0;
        for (std::size_t i = 0; i < now.Measures.size(); ++i) {
            const Measure& m = now.Measures[i];
            // This check stands before the heading is written, so a question with no comparable
            // measure leaves no empty block behind.
            const std::vector<long long>* earlier = was.Like(m);
            if (!earlier)
                continue;
            // Neighbouring measures with one question number, such as the rows of a grid, share a
            // block and a heading. A change of number closes the block before opening the next.
            if (m.Question != question) {
                if (question != 0)
                    s += "</div>";
                question = m.Question;
                s += "<div class=\"question\"><h3>" +
                     Lines(table.Source->Records[static_cast<std::size_t>(question - 1)].Text()) +
                     " <span class=\"code\">(q" + std::to_string(question) + ")</span></h3>";
            }
            if (!m.Label.empty())
                s += "<p class=\"byhead\">" + Esc(m.Label) + "</p>";
            s += "<table class=\"change\" data-q=\"" + m.Name +
                 "\"><thead><tr><th>Вариант ответа</th><th class=\"n\">Было</th><th class=\"n\">Доля</th><th "
                 "class=\"n\">Стало</th><th class=\"n\">Доля</th><th class=\"n\">Изменение, п. п.</th><th "
                 "class=\"chart\"></th></tr></thead><tbody>";
            for (std::size_t c = 0; c < m.Columns.size(); ++c) {
                const long long x = (*earlier)[c], y = now.Counts[i][c];
                s += "<tr data-col=\"" + std::to_string(c) + "\"><td>" + Esc(m.Columns[c]) + "</td><td class=\"n\">" +
                     std::to_string(x) + "</td><td class=\"n\">" + Percent(x, was.Rows) + "</td><td class=\"n\">" +
                     std::to_string(y) + "</td><td class=\"n\">" + Percent(y, now.Rows) + "</td>" +
                     ChangeCell(x, was.Rows, y, now.Rows) + "<td class=\"chart\">" + TwoBars(x, was.Rows, y, now.Rows) +
                     "</td></tr>";
            }
            s += "</tbody></table>";
        }
        // The loop closes a block only when another begins, so the last one is closed here, if
        // there was one.
        if (question != 0)
            s += "</div>";
        s += "</section>\n";
    }
    return s + PageEnd();
}

void WriteComparison(const Collection& before, const Collection& after, const std::filesystem::path& output,
                     bool replace)
{
    // The commit comes last: an exception while the page is built or written leaves before it is
    // reached.
    AtomicFile file(output);
    file.Write(ComparisonHtml(before, after));
    file.CommitOrRefuse(replace);
}

} // namespace survey
