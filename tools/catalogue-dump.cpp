// Prints every built-in questionnaire as one JSON document in UTF-8, for proofreading:
// [{"code": 28, "title": "...", "records": [[18 strings], ...]}, ...]
#include "catalogue/Catalogue.h"

#include <cstdio>
#include <string>

namespace {

// Appends cp as one to four bytes: the lead byte holds the length mark and the top bits, each
// later byte six more bits. U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
void PutUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Json(const std::u16string& s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
            // Joins a surrogate pair into one code point, as UTF-8 encodes the whole character and
            // not its halves: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step
            // of i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        switch (c) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                PutUtf8(out, c);
            }
        }
    }
    return out + "\"";
}

} // namespace

int main()
{
    std::string out = "[\n";
    bool firstQuestionnaire = true;
    for (int code : QuestionnaireCodes()) {
        // The result is used without a null check, so every listed code must have a questionnaire.
        const Questionnaire* q = FindQuestionnaire(code);
        // The comma goes before each entry except the first, because JSON allows none after the
        // last.
        if (!firstQuestionnaire)
            out += ",\n";
        firstQuestionnaire = false;
        out += "  {\"code\": " + std::to_string(code) + ", \"title\": " + Json(q->Title) + ", \"records\": [\n";
        for (std::size_t r = 0; r < q->Records.size(); ++r) {
            out += "    [";
            for (std::size_t f = 0; f < q->Records[r].Fields.size(); ++f)
                out += (f ? ", " : "") + Json(q->Records[r].Fields[f]);
            out += r + 1 < q->Records.size() ? "],\n" : "]\n";
        }
        out += "  ]}";
    }
    out += "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
