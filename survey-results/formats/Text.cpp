/*
 * Turns numbers and text into the forms the outputs need: Russian decimals and percentages, single
 * lines, wrapped comments, and UTF-8 cleaned or escaped for display and XML. The functions keep no
 * state and return new strings or numbers. ValidUtf8 and XmlEscape both walk the bytes with
 * CharLength, which decides what counts as a character, and ShownText builds on the result of
 * ValidUtf8.
 */
#include "survey-results/formats/Text.h"

#include <cstdio>

namespace survey {

std::string DecimalComma(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

// The half is added before dividing, which rounds up only for a part that is not negative; part *
// 2000 must fit a long long.
long long PercentTenths(long long part, long long whole)
{
    // Rounded half up in whole numbers, so that 1 of 80 is 1,3 % and not 1,2 %.
    return whole > 0 ? (part * 2000 + whole) / (2 * whole) : 0;
}

std::string Percent(long long part, long long whole)
{
    // An empty whole gives "0 %" without a decimal, while a part of 0 in a real whole gives "0,0
    // %".
    if (whole <= 0)
        return "0 %";
    const long long tenths = PercentTenths(part, whole);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " %";
}

std::string PointsChange(long long tenths)
{
    // The sign is kept apart from the digits because whole-number division would lose it: -3 has 0
    // whole points and must still read "−0,3".
    const long long size = tenths < 0 ? -tenths : tenths;
    const char* sign = tenths > 0 ? "+" : tenths < 0 ? "−" : "";
    return sign + std::to_string(size / 10) + "," + std::to_string(size % 10);
}

std::u16string OneLine(std::u16string_view text)
{
    std::u16string out;
    for (char16_t c : text) {
        const bool blank = c == u' ' || c == u'\r' || c == u'\n' || c == u'\t';
        if (blank) {
            // A blank is added only after a character that is not one, so leading blanks vanish
            // and a run leaves one space. At most one space is left at the end for the loop below.
            if (!out.empty() && out.back() != u' ')
                out += u' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    return out;
}

// The width counts bytes without the prefix, and a word longer than it gets a line of its own,
// uncut. Only spaces are split on, so the text must hold no line breaks: what follows one would
// have no prefix. An empty text gives no line.
std::string CommentLines(std::string_view utf8, std::string_view prefix, std::size_t width)
{
    std::string out, line;
    auto flush = [&] {
        out += std::string(prefix) + line + "\n";
        line.clear();
    };
    while (!utf8.empty()) {
        const std::size_t space = utf8.find(' ');
        const std::string_view word = utf8.substr(0, space);
        if (!line.empty() && line.size() + 1 + word.size() > width)
            flush();
        line += (line.empty() ? "" : " ") + std::string(word);
        utf8.remove_prefix(space == std::string_view::npos ? utf8.size() : space + 1);
    }
    if (!line.empty())
        flush();
    return out;
}

std::string TruncateUtf8(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return std::string(utf8);
    // utf8[end] is the first byte left out. While it is a continuation byte the cut lies inside a
    // character, so the end moves back to that character's first byte: "aя" cut to 2 bytes gives
    // "a".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return std::string(utf8.substr(0, end));
}

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The length of the UTF-8 character at i (1 for ASCII), or 0 where the bytes make none: a stray or missing
// continuation byte, an overlong form, a surrogate, a number past U+10FFFF.
std::size_t CharLength(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, and F5 and above only numbers past U+10FFFF, so
    // neither is accepted as a first byte.
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// U+FFFE and U+FFFF, which are no characters.
bool IsNonCharacter(std::string_view s, std::size_t i, std::size_t length)
{
    // The length must come from CharLength, which has then made sure that three bytes are there to
    // read.
    return length == 3 && s.substr(i, 2) == "\xEF\xBF" && static_cast<unsigned char>(s[i + 2]) >= 0xBE;
}

} // namespace

std::string ValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharLength(bytes, i);
        if (length == 0) {
            out += Replacement;
            // Only one byte is skipped, so a good character right after a broken one is kept: E2
            // 82 followed by "A" gives two replacements and then "A".
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string ShownText(std::string_view bytes)
{
    std::string out;
    // Going byte by byte cannot split a character here: in valid UTF-8 the bytes of longer
    // characters are all 0x80 or above, so a control byte is a character of its own.
    for (char c : ValidUtf8(bytes))
        if (IsControl(static_cast<unsigned char>(c)))
            out += Replacement;
        else
            out += c;
    return out;
}

std::string XmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t length = CharLength(text, i);
        // Only single-byte characters are compared with the markup signs; everything else goes to
        // the default case, which either copies the character whole or replaces it. The single
        // quote is not escaped, so attribute values need double quotes.
        switch (length == 1 ? c : '\0') {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (length == 0 || IsNonCharacter(text, i, length) ||
                (length == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'))
                out += Replacement;
            else
                out.append(text.substr(i, length));
        }
        i += length == 0 ? 1 : length;
    }
    return out;
}

} // namespace survey
