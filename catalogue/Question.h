// One question screen as the questionnaire form reads it: 18 strings at fixed positions.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int QuestionFieldCount = 18;
inline constexpr int AnswerRowCount = 14;

struct TQuestion {
    std::array<std::u16string, QuestionFieldCount> Fields;

    std::u16string& Kind() { return Fields[0]; }
    const std::u16string& Kind() const { return Fields[0]; }
    std::u16string& Text() { return Fields[1]; }
    const std::u16string& Text() const { return Fields[1]; }
    std::u16string& Comment() { return Fields[2]; }
    const std::u16string& Comment() const { return Fields[2]; }
    std::u16string& Choices() { return Fields[3]; }
    const std::u16string& Choices() const { return Fields[3]; }
    // k is the answer row, 1..14.
    std::u16string& Option(int k) { return Fields[static_cast<std::size_t>(k + 3)]; }
    const std::u16string& Option(int k) const { return Fields[static_cast<std::size_t>(k + 3)]; }

    void Clear()
    {
        for (auto& field : Fields)
            field.clear();
    }
    int OptionCount() const
    {
        int n = 0;
        while (n < AnswerRowCount && !Option(n + 1).empty())
            ++n;
        return n;
    }
};

// Kind codes.
inline constexpr std::u16string_view qkSingle = u"1";
inline constexpr std::u16string_view qkMulti = u"2";
inline constexpr std::u16string_view qkScale = u"3";
inline constexpr std::u16string_view qkRank = u"4";
inline constexpr std::u16string_view qkMultiOptional = u"5";
inline constexpr std::u16string_view qkNoOrYes = u"6";

// Choices equal to this text, exactly, make every row a check box.
inline constexpr std::u16string_view CheckBoxMarker = u"Да|Нет";
// An option containing this text asks for typed text; its label drops the first 6 characters.
inline constexpr std::u16string_view FreeTextMark = u"Текст";
inline constexpr std::u16string_view FreeTextPrefix = u"Текст|";
// Characters 7..12 of a follow-up option ("Текст|Почему?").
inline constexpr std::u16string_view FollowUpMark = u"Почему";

inline bool IsCheckBoxList(std::u16string_view choices) { return choices == CheckBoxMarker; }
inline bool IsFreeText(std::u16string_view option) { return option.find(FreeTextMark) != std::u16string_view::npos; }
inline bool IsFollowUp(std::u16string_view option) { return option.size() > 6 && option.substr(6, 6) == FollowUpMark; }
// What the row's label shows: a free-text option less its first 6 characters, otherwise the option.
inline std::u16string OptionLabel(std::u16string_view option)
{
    if (!IsFreeText(option))
        return std::u16string(option);
    return option.size() > 6 ? std::u16string(option.substr(6)) : std::u16string();
}

// A number in decimal, without leading zeros or blanks.
inline std::u16string Decimal(long long n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// A number in decimal, with leading zeros up to `width` digits.
inline std::u16string ZeroPadded(long long n, std::size_t width)
{
    std::u16string s = Decimal(n);
    if (s.size() < width)
        s.insert(0, width - s.size(), u'0');
    return s;
}

// "|" separates items; n separators give n + 1 items, empty pieces included.
inline std::vector<std::u16string> SplitList(std::u16string_view list)
{
    std::vector<std::u16string> items;
    std::u16string piece;
    for (char16_t c : list) {
        if (c == u'|') {
            items.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    items.push_back(piece);
    return items;
}
