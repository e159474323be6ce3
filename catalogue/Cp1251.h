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
