// Text conversions and number forms shared by the commands. The tool works in UTF-8 internally; the
// questionnaires and the answers come as UTF-16.
#pragma once

#include "catalogue/Display.h"
#include "files/Text.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace survey {

using files::PathFromUtf8;
using files::Utf16;
using files::Utf8;
// A path in UTF-8, the same on every platform (the native form is UTF-16 on Windows).
inline std::string PathText(const std::filesystem::path& path) { return files::PathUtf8(path); }

// "33,3 %": one decimal, a decimal comma, as Russian readers expect; "0 %" when whole is 0.
std::string Percent(long long part, long long whole);
// The same share in tenths of a percent, rounded half up: 333 for 1 of 3.
long long PercentTenths(long long part, long long whole);
// A difference of shares in tenths of a percentage point as "+5,0", "−3,2" or "0,0".
std::string PointsChange(long long tenths);
// A decimal number with the given number of decimals and a decimal comma: "2,50".
std::string DecimalComma(double value, int decimals);

// The question text in one line: its CR line breaks as spaces, runs of spaces as one.
std::u16string OneLine(std::u16string_view text);

// Text for XML and HTML character data and attribute values; characters XML cannot carry become U+FFFD.
std::string XmlEscape(std::string_view utf8);

// The first bytes of a UTF-8 text, at most maxBytes, never cutting a character.
std::string TruncateUtf8(std::string_view utf8, std::size_t maxBytes);

} // namespace survey
