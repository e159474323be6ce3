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

// Text that is valid UTF-8: each byte that starts no UTF-8 character becomes U+FFFD, as a console window shows it.
std::string ValidUtf8(std::string_view bytes);
// A name as the tool shows it in every output, the console included: valid UTF-8 with the control characters as
// U+FFFD. A folder named in another code page (an archive from Windows unpacked on Linux) keeps its Latin letters,
// digits and signs, and can neither break a line of output nor a file format.
std::string ShownText(std::string_view bytes);
inline std::string ShownPath(const std::filesystem::path& path) { return ShownText(PathText(path)); }

// Text for XML and HTML character data and attribute values, valid UTF-8 whatever it was given; what XML cannot
// carry (bytes that make no character, control characters, U+FFFE and U+FFFF) becomes U+FFFD.
std::string XmlEscape(std::string_view text);

// A text as comment lines of about `width` bytes, broken at spaces, each line begun with `prefix` ("* ", "# ").
std::string CommentLines(std::string_view utf8, std::string_view prefix, std::size_t width = 140);

// The first bytes of a UTF-8 text, at most maxBytes, never cutting a character.
std::string TruncateUtf8(std::string_view utf8, std::size_t maxBytes);

} // namespace survey
