/*
 * Supplies the pieces from which HTML pages are put together: escaped text, table cells, inline
 * SVG bars, legends, and the start and end of a page. Each function returns a string and keeps no
 * state, so the caller joins the pieces in order, with PageStart first and PageEnd last. The look
 * comes from one style sheet placed in the page itself, which relies on the class names that the
 * pieces carry.
 */
#include "survey-results/formats/Html.h"

#include "survey-results/formats/Text.h"

#include <algorithm>
#include <iterator>

namespace survey::html {

namespace {

// The chart class in Style is 204 pixels wide to hold this bar, so the two should change together.
constexpr int BarWidth = 200;
// Colours of the parts of a stacked bar, from the first item of a scale to its last.
constexpr const char* Palette[] = {"#1f5f99", "#4a8fcf", "#8fbde6", "#f2b36b", "#d9722b",
                                   "#9b9b9b", "#6b4c9a", "#b6a0d6", "#555555"};

// Goes into the page without escaping, so a "<" or "&" in it would break the page for a reader
// that takes it as XML.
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
.byhead { font-size: 12px; font-weight: bold; color: #444; margin: 8px 0 0; }
table.by td, table.by th, table.pair td, table.pair th { font-size: 11px; padding: 2px 4px; }
table.by .n, table.pair .n { width: auto; }
.diverging td { font-size: 12px; padding: 2px 4px; }
.diverging .statement { width: auto; }
.diverging-bar { width: 424px; }
.pair .difference td { color: #555; border-bottom: 2px solid #c5ced8; }
.change .change, .pair .change { font-weight: bold; }
nav ul { columns: 2; }
@media print {
  body { max-width: none; padding: 0; font-size: 11px; }
  nav { display: none; }
  section { break-before: page; }
  .question, .by, .diverging tr, .pair tr { break-inside: avoid; }
  h2, h3 { break-after: avoid; }
}
@page { size: A4; margin: 14mm 12mm; }
)";

} // namespace

std::string Esc(std::string_view utf8) { return XmlEscape(utf8); }
// The text is converted to UTF-8 first and then escaped in the same way as the other overload.
std::string Esc(std::u16string_view text) { return XmlEscape(Utf8(text)); }

// A question text with its line breaks kept.
std::string Lines(std::u16string_view text)
{
    std::string out;
    std::u16string line;
    // Ends the current line and drops it when nothing is left after trimming. CR LF therefore
    // gives one break, not two, and blank lines vanish: "a", two CR LF, "b" becomes a<br />b. The
    // tag is added outside Esc, which would otherwise turn it into visible text.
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
    // The last line has no break after it to trigger the flush.
    flush();
    return out;
}

// A coordinate for SVG, which takes a decimal point whatever the language.
std::string Point(double x)
{
    // The one decimal asked for is what brings a comma into the text, as 37.5 gives "37,5". With
    // no decimals find would have no match and the index would be out of range.
    std::string text = DecimalComma(x, 1);
    text[text.find(',')] = '.';
    return text;
}

std::string Bar(long long part, long long whole)
{
    // For 3 of 8 the blue part is 200 * 3 / 8 = 75 wide. When nobody was asked the width is 0, and
    // only the track is seen.
    const double width =
        whole > 0 ? static_cast<double>(BarWidth) * static_cast<double>(part) / static_cast<double>(whole) : 0;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"bar\" width=\"" + std::to_string(BarWidth) +
           "\" height=\"14\" viewBox=\"0 0 " + std::to_string(BarWidth) + " 14\"><rect x=\"0\" y=\"0\" width=\"" +
           std::to_string(BarWidth) + "\" height=\"14\" fill=\"#eef2f6\" /><rect x=\"0\" y=\"0\" width=\"" +
           Point(width) + "\" height=\"14\" fill=\"#1f5f99\" /></svg>";
}

// The palette has nine colours, so the items from index 8 on share the last one. The pointers lead
// to string literals and stay valid for the whole run, so callers may store them.
const char* Colour(std::size_t item) { return Palette[std::min<std::size_t>(item, std::size(Palette) - 1)]; }

// Colours are matched to names by position without a check, so there must be at least as many
// colours as names.
std::string Legend(const std::vector<std::string>& names, const std::vector<const char*>& colours)
{
    std::string s = "<p class=\"legend\">";
    for (std::size_t i = 0; i < names.size(); ++i)
        s += "<span><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "
             "height=\"10\" fill=\"" +
             std::string(colours[i]) + "\" /></svg> " + Esc(names[i]) + "</span>";
    return s + "</p>";
}

// The title is escaped here in both places, so it must be passed as plain text; escaping it
// beforehand would show the entities.
std::string PageStart(const std::string& title)
{
    return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\" xml:lang=\"ru\">\n"
           "<head><meta charset=\"utf-8\" /><title>" +
           Esc(title) + "</title>\n<style>" + Style + "</style></head>\n<body>\n<h1>" + Esc(title) + "</h1>\n";
}

std::string PageEnd() { return "</body>\n</html>\n"; }

// The count goes into the title attribute, which browsers show when the pointer rests on the cell;
// the cell itself has only the share.
std::string ShareCell(long long part, long long whole)
{
    return "<td class=\"n\" title=\"" + std::to_string(part) + "\">" + Percent(part, whole) + "</td>";
}

// Subtracts shares, not counts, because the two sides may differ in size: 10 of 20 and then 10 of
// 40 is a fall from 50% to 25%, though the count is the same.
std::string ChangeCell(long long before, long long beforeWhole, long long after, long long afterWhole)
{
    return "<td class=\"n change\">" +
           PointsChange(PercentTenths(after, afterWhole) - PercentTenths(before, beforeWhole)) + "</td>";
}

} // namespace survey::html
