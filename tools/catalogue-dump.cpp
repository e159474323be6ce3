// Prints every built-in questionnaire as one JSON document in UTF-8, for proofreading:
// [{"code": 28, "title": "...", "records": [[18 strings], ...]}, ...]
#include "catalogue/Catalogue.h"
#include "files/Text.h"

#include <cstdio>
#include <string>

namespace {

// Escapes UTF-16 units one by one and converts to UTF-8 only once, at the end, so a surrogate pair
// reaches files::Utf8 whole.
std::string Json(const std::u16string& s)
{
    std::u16string out = u"\"";
    for (char16_t c : s) {
        switch (c) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                // The iterator pair widens each ASCII char to char16_t, which appending buf as a
                // string would not do.
                out.append(buf, buf + std::char_traits<char>::length(buf));
            } else {
                out += c;
            }
        }
    }
    return files::Utf8(out + u"\"");
}

} // namespace

int main()
{
    std::string out = "[\n";
    bool firstQuestionnaire = true;
    for (int code : QuestionnaireCodes()) {
        const Questionnaire* q = FindQuestionnaire(code);
        // The comma goes before each questionnaire except the first, as JSON permits none after
        // the last.
        if (!firstQuestionnaire)
            out += ",\n";
        firstQuestionnaire = false;
        out += "  {\"code\": " + std::to_string(code) + ", \"title\": " + Json(q->Title) + ", \"records\": [\n";
        for (std::size_t r = 0; r < q->Records.size(); ++r) {
            out += "    [";
            for (std::size_t f = 0; f < q->Records[r].Fields.size(); ++f)
                out += (f ? ", " : "") + Json(q->Records[r].Fields[f]);
            // With three records, r = 0 and 1 end in a comma and r = 2 does not.
            out += r + 1 < q->Records.size() ? "],\n" : "]\n";
        }
        out += "  ]}";
    }
    out += "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
