#include "catalogue/Display.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Profile.h"

#include "files/Text.h"

#include <algorithm>

std::string TerritoryName(int number)
{
    if (number < 1 || number > TerritoryCount)
        return {};
    return files::Utf8(Territories[static_cast<std::size_t>(number - 1)]);
}

std::string AgeDescription(int ageCode) { return files::Utf8(AgeCodeText(ageCode)); }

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
    return files::Utf8(QuestionLabelOf(questionnaire->Records[static_cast<std::size_t>(question - 1)]));
}
