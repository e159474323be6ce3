/*
 * Converts between UTF-8, UTF-16 and paths; input that makes no character turns into U+FFFD and
 * the conversion goes on after it. Utf8 joins surrogate pairs into code points and leaves the
 * bytes to AppendUtf8, while Utf16 decodes, checks and splits by itself.
 */
#include "files/Text.h"

namespace files {

// Does not check c: a caller replaces surrogates and numbers past U+10FFFF first, as Utf8 does.
// U+20AC, for example, takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bound on i + 1 keeps a high surrogate at the end of the text from reading past it.
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and ++i uses up the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes the lead byte announces, or -1 where c can't begin a
        // character.
        const int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : c >= 0x80 ? -1 : 0;
        char32_t cp = extra > 0 ? c & (0x3F >> extra) : c;
        bool whole = extra >= 0;
        for (int k = 1; whole && k <= extra; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80)
                whole = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[at]) & 0x3F);
        }
        // The shortest form only, and no surrogate or number past the last character.
        static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
        if (whole && extra > 0 && (cp < Least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            whole = false;
        if (!whole) {
            out += u'\uFFFD';
            // Only the lead byte is skipped, so that what follows is read afresh: E2 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    // The char8_t string tells path that the bytes are UTF-8; plain char would be read in the
    // system's own narrow encoding on Windows.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathUtf8(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

} // namespace files
