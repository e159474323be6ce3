// The pieces that the report and the comparison pages share: the page with its style sheet (no script, fit for
// printing), escaping, bars in inline SVG and the cells of shares and their changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace survey::html {

std::string Esc(std::string_view utf8);
std::string Esc(std::u16string_view text);
// A question text with its line breaks kept.
std::string Lines(std::u16string_view text);
// A coordinate for SVG, which takes a decimal point whatever the language.
std::string Point(double x);
// A bar of part of whole.
std::string Bar(long long part, long long whole);
// The colour of an item of a scale, from its first item to its last.
const char* Colour(std::size_t item);
std::string Legend(const std::vector<std::string>& names, const std::vector<const char*>& colours);

// The page up to and with its heading, and its end.
std::string PageStart(const std::string& title);
std::string PageEnd();

// <td> with the share of part in whole, the count in its title.
std::string ShareCell(long long part, long long whole);
// <td> with the change from one share to another in percentage points, as the shown shares differ.
std::string ChangeCell(long long before, long long beforeWhole, long long after, long long afterWhole);

} // namespace survey::html
