#include "catalogue/Display.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Profile.h"

#include <algorithm>

namespace {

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

} // namespace

std::string Utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

std::string TerritoryName(int number)
{
    if (number < 1 || number > TerritoryCount)
        return {};
    return Utf8(Territories[static_cast<std::size_t>(number - 1)]);
}

std::string AgeDescription(int ageCode) { return Utf8(AgeCodeText(ageCode)); }

std::u16string QuestionLabelOf(const TQuestion& question)
{
    constexpr std::u16string_view Prefix = u"Вопрос ";
    const std::u16string& text = question.Text();
    const std::size_t lineEnd = std::min(text.find(u'\r'), text.size());
    if (text.starts_with(Prefix)) {
        const std::size_t dot = text.find(u'.', Prefix.size());
        return text.substr(0, std::min(dot == std::u16string::npos ? text.size() : dot + 1, lineEnd));
    }
    // The closing remarks: no label, the title after the line breaks.
    const std::size_t first = text.find_first_not_of(u'\r');
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, std::min(text.find(u'\r', first), text.size()) - first);
}

std::string QuestionLabel(int code, int question)
{
    const Questionnaire* questionnaire = FindQuestionnaire(code);
    if (!questionnaire || question < 1 || question > static_cast<int>(questionnaire->Records.size()))
        return {};
    return Utf8(QuestionLabelOf(questionnaire->Records[static_cast<std::size_t>(question - 1)]));
}
