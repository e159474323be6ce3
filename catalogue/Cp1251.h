// Code page 1251: the single-byte encoding of the result files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The byte of a character, or nothing when the code page has no such character.
std::optional<unsigned char> Cp1251Byte(char16_t c);
bool IsCp1251(std::u16string_view text);
// Every character that the code page has, as its byte; any other as "?".
std::string ToCp1251(std::u16string_view text);

// The character of a byte, or nothing for 0x98, the one byte that the code page leaves unassigned.
std::optional<char16_t> Cp1251Char(unsigned char byte);
// Every byte as its character; 0x98 as U+FFFD, the replacement character.
std::u16string FromCp1251(std::string_view bytes);
