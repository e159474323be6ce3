#include "survey-results/formats/Report.h"

#include "survey-results/formats/AtomicFile.h"
#include "survey-results/formats/Text.h"

#include "catalogue/Display.h"

#include <algorithm>
#include <map>

namespace survey {

namespace {

constexpr int BarWidth = 200;
// Typed answers shown under a question, the most frequent first; the workbook holds them all.
constexpr std::size_t ShownTexts = 20;
// The bars of a grid are shorter: its row also holds a share for each item of the scale.
constexpr int GridBarWidth = 140;
// Colours of the parts of a stacked bar, from the first item of a scale to its last.
constexpr const char* Palette[] = {"#1f5f99", "#4a8fcf", "#8fbde6", "#f2b36b", "#d9722b",
                                   "#9b9b9b", "#6b4c9a", "#b6a0d6", "#555555"};

std::string Esc(std::string_view utf8) { return XmlEscape(utf8); }
std::string Esc(std::u16string_view text) { return XmlEscape(Utf8(text)); }

// A question text with its line breaks kept.
std::string Lines(std::u16string_view text)
{
    std::string out;
    std::u16string line;
    auto flush = [&] {
        const std::u16string trimmed = OneLine(line);
        if (!trimmed.empty()) {
            if (!out.empty())
                out += "<br />";
            out += Esc(trimmed);
        }
        line.clear();
    };
    for (char16_t c : text) {
        if (c == u'\r' || c == u'\n')
            flush();
        else
            line += c;
    }
    flush();
    return out;
}

// A coordinate for SVG, which takes a decimal point whatever the language.
std::string Point(double x)
{
    std::string text = DecimalComma(x, 1);
    text[text.find(',')] = '.';
    return text;
}

std::string Bar(long long part, long long whole)
{
    const double width =
        whole > 0 ? static_cast<double>(BarWidth) * static_cast<double>(part) / static_cast<double>(whole) : 0;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"bar\" width=\"" + std::to_string(BarWidth) +
           "\" height=\"14\" viewBox=\"0 0 " + std::to_string(BarWidth) + " 14\"><rect x=\"0\" y=\"0\" width=\"" +
           std::to_string(BarWidth) + "\" height=\"14\" fill=\"#eef2f6\" /><rect x=\"0\" y=\"0\" width=\"" +
           Point(width) + "\" height=\"14\" fill=\"#1f5f99\" /></svg>";
}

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
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"bar\" width=\"" + std::to_string(GridBarWidth) +
                    "\" height=\"14\" viewBox=\"0 0 " + std::to_string(GridBarWidth) + " 14\">";
    double x = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0 || base <= 0)
            continue;
        const double w = static_cast<double>(GridBarWidth) * static_cast<double>(counts[i]) / static_cast<double>(base);
        s += "<rect x=\"" + Point(x) + "\" y=\"0\" width=\"" + Point(w) + "\" height=\"14\" fill=\"" +
             Palette[std::min<std::size_t>(i, std::size(Palette) - 1)] + "\"><title>" + Esc(names[i]) + ": " +
             std::to_string(counts[i]) + " (" + Percent(counts[i], base) + ")</title></rect>";
        x += w;
    }
    return s + "</svg>";
}

std::string Legend(const std::vector<std::u16string>& names)
{
    std::string s = "<p class=\"legend\">";
    for (std::size_t i = 0; i < names.size(); ++i)
        s += "<span><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "
             "height=\"10\" fill=\"" +
             std::string(Palette[std::min<std::size_t>(i, std::size(Palette) - 1)]) + "\" /></svg> " + Esc(names[i]) +
             "</span>";
    return s + "</p>";
}

class TableReport {
public:
    explicit TableReport(const Table& table) : t_(table), base_(static_cast<long long>(table.Rows.size())) {}

    std::string Html()
    {
        std::string s = "<section class=\"questionnaire\" id=\"a" + std::to_string(t_.Code) + "\"><h2>Анкета " +
                        std::to_string(t_.Code) + ". " + Esc(t_.Source->Title) + "</h2>";
        s += "<p class=\"total\">Респондентов: <b>" + std::to_string(base_) + "</b></p>";
        s += Profile();
        for (std::size_t i = 0; i < t_.Source->Records.size(); ++i)
            s += Question(static_cast<int>(i) + 1);
        return s + "</section>";
    }

private:
    std::string Profile()
    {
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
        std::vector<const Variable*> vs;
        for (const Variable& v : t_.Variables)
            if (v.Question == question)
                vs.push_back(&v);
        return vs;
    }

    std::int16_t Number(const Row& row, const Variable& v) const
    {
        return row.Numbers[static_cast<std::size_t>(v.Slot)];
    }

    // The typed answers grouped: each text once with how many gave it, the most frequent first, at most
    // ShownTexts of them; the rest are in the workbook's column of the variable.
    std::string Texts(const Variable& v) const
    {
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
        std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string s =
            "<div class=\"texts\"><p>" +
            Esc(OptionLabel(t_.Source->Records[static_cast<std::size_t>(v.Question - 1)].Option(v.Row))) +
            " — ответы своими словами: " + std::to_string(total) + ", разных " + std::to_string(texts.size()) +
            "</p><table class=\"typed\"><thead><tr><th>Ответ</th><th class=\"n\">Число</th></tr></thead><tbody>";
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
        if (q.Kind() == qkSingle)
            s += Single(*vs.front());
        else if (q.Kind() == qkScale || q.Kind() == qkRank)
            s += Grid(q, vs);
        else
            s += Ticks(vs);
        for (const Variable* v : vs)
            if (v->Meaning == Role::Typed)
                s += Texts(*v);
        return s + "</div>";
    }

    std::string Single(const Variable& v)
    {
        std::map<int, long long> counts;
        for (const Row& row : t_.Rows)
            ++counts[Number(row, v)];
        std::vector<Frequency> rows;
        for (const auto& [value, label] : v.Values)
            rows.push_back({Esc(label), counts[value]});
        if (counts[NotGiven])
            rows.push_back({"<i>нет ответа</i>", counts[NotGiven]});
        if (counts[Ambiguous])
            rows.push_back({"<i>отмечено несколько вариантов</i>", counts[Ambiguous]});
        return FrequencyTable("Вариант ответа", rows, base_);
    }

    std::string Ticks(const std::vector<const Variable*>& vs)
    {
        std::vector<Frequency> rows;
        long long none = 0;
        for (const Row& row : t_.Rows) {
            bool any = false;
            for (const Variable* v : vs)
                any = any || (v->Meaning == Role::Ticked && Number(row, *v) == 1);
            none += !any;
        }
        for (const Variable* v : vs) {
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

    const Table& t_;
    long long base_;
};

constexpr char Style[] = R"(
body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 14px; color: #222;
       max-width: 1050px; margin: 0 auto; padding: 16px 24px; }
h1 { font-size: 24px; margin: 8px 0; }
h2 { font-size: 19px; border-bottom: 2px solid #1f5f99; padding-bottom: 4px; margin-top: 36px; }
h3 { font-size: 14px; margin: 18px 0 4px; }
.code { color: #777; font-weight: normal; font-size: 12px; }
.comment { color: #555; font-size: 12px; margin: 0 0 6px; }
.total { font-size: 15px; }
table { border-collapse: collapse; margin: 4px 0 10px; width: 100%; }
th, td { border-bottom: 1px solid #dde3ea; padding: 3px 6px; text-align: left; vertical-align: middle; }
th { font-size: 12px; color: #444; }
.n { text-align: right; white-space: nowrap; width: 4.5em; }
.chart { width: 204px; }
.grid .n { width: auto; }
.grid td, .grid th { font-size: 12px; padding: 3px 4px; }
.grid .chart { width: 144px; }
.legend { font-size: 12px; margin: 2px 0; }
.legend span { margin-right: 14px; white-space: nowrap; }
.texts p { margin: 6px 0 2px; font-size: 13px; }
.typed { table-layout: fixed; }
.typed td { font-size: 13px; }
.note { color: #555; font-size: 12px; margin: 2px 0 8px; }
/* An answer typed as one long word wraps instead of running off the page. */
td, th, li, h3, p { overflow-wrap: anywhere; word-break: break-word; }
.skipped { color: #8a1c1c; }
nav ul { columns: 2; }
@media print {
  body { max-width: none; padding: 0; font-size: 11px; }
  nav { display: none; }
  section { break-before: page; }
  .question { break-inside: avoid; }
  h2, h3 { break-after: avoid; }
}
@page { size: A4; margin: 14mm 12mm; }
)";

} // namespace

std::string ReportHtml(const Survey& survey)
{
    std::size_t respondents = 0;
    for (const auto& [code, table] : survey.Tables)
        respondents += table.Rows.size();
    std::string s = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\" xml:lang=\"ru\">\n"
                    "<head><meta charset=\"utf-8\" /><title>Результаты анкетирования</title>\n<style>";
    s += Style;
    s += "</style></head>\n<body>\n<h1>Результаты анкетирования</h1>\n";
    s += "<p>Прочитано файлов: <b>" + std::to_string(survey.Files) + "</b>; в отчёте респондентов: <b>" +
         std::to_string(respondents) + "</b>; пропущено файлов с ошибками: <b>" +
         std::to_string(survey.Invalid.size()) + "</b>.</p>\n";
    if (!survey.Invalid.empty()) {
        s += "<div class=\"skipped\"><p>Пропущены файлы с ошибками:</p><ul>";
        for (const Skipped& f : survey.Invalid)
            s += "<li>" + Esc(f.File) + (f.Line > 0 ? ":" + std::to_string(f.Line) : std::string()) + ": " +
                 Esc(f.Message) + "</li>";
        s += "</ul></div>\n";
    }
    s += "<nav><ul>";
    for (const auto& [code, table] : survey.Tables)
        s += "<li><a href=\"#a" + std::to_string(code) + "\">Анкета " + std::to_string(code) + ". " +
             Esc(table.Source->Title) + "</a> — " + std::to_string(table.Rows.size()) + "</li>";
    s += "</ul></nav>\n";
    for (const auto& [code, table] : survey.Tables)
        s += TableReport(table).Html() + "\n";
    return s + "</body>\n</html>\n";
}

void WriteReport(const Survey& survey, const std::filesystem::path& output, bool replace)
{
    AtomicFile file(output);
    file.Write(ReportHtml(survey));
    file.CommitOrRefuse(replace);
}

} // namespace survey
