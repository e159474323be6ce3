// UTF-8, UTF-16 and paths as text, the same on every system (a path's native form is bytes on POSIX systems and
// UTF-16 on Windows).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// A unit or sequence that makes no character becomes U+FFFD.
std::string Utf8(std::u16string_view text);
std::u16string Utf16(std::string_view utf8);
// One character appended in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

std::filesystem::path PathFromUtf8(std::string_view utf8);
// The path's name in UTF-8 (on a POSIX system its bytes as they are).
std::string PathUtf8(const std::filesystem::path& path);

} // namespace files
