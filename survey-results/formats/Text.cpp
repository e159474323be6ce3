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

long long PercentTenths(long long part, long long whole)
{
    // Rounded half up in whole numbers, so that 1 of 80 is 1,3 % and not 1,2 %.
    return whole > 0 ? (part * 2000 + whole) / (2 * whole) : 0;
}

std::string Percent(long long part, long long whole)
{
    if (whole <= 0)
        return "0 %";
    const long long tenths = PercentTenths(part, whole);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " %";
}

std::string PointsChange(long long tenths)
{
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

std::string TruncateUtf8(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return std::string(utf8);
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return std::string(utf8.substr(0, end));
}

std::string XmlEscape(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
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
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += "\xEF\xBF\xBD";
            else
                out += c;
        }
    }
    return out;
}

} // namespace survey
