// Answer scales, combo lists and instruction texts shared by several questionnaires.
#pragma once

#include <array>
#include <span>
#include <string_view>

using OptionList = std::span<const std::u16string_view>;

// clang-format off
inline constexpr std::array<std::u16string_view, 5> StatementScale{
    u"Да", u"Скорее да, чем нет", u"В зависимости от ситуации", u"Скорее нет, чем да", u"Нет"};

// Answers are saved as row or item numbers, not as text, so reordering a scale changes what saved
// results mean. The last entry here is the opt-out, which StatementScale lacks.
inline constexpr std::array<std::u16string_view, 6> YesNoScale{
    u"да", u"скорее да, чем нет", u"и да, и нет", u"скорее нет, чем да", u"нет", u"затрудняюсь ответить"};

// Worded for one person; AgreeScalePlural holds the same steps in the same order.
inline constexpr std::array<std::u16string_view, 6> AgreeScale{
    u"полностью согласен",     u"в основном согласен",   u"частично согласен",
    u"в основном не согласен", u"полностью не согласен", u"затрудняюсь ответить"};

inline constexpr std::array<std::u16string_view, 6> AgreeScalePlural{
    u"полностью согласны",     u"в основном согласны",   u"частично согласны",
    u"в основном не согласны", u"полностью не согласны", u"затрудняюсь ответить"};

// Masculine forms, running from high to low.
inline constexpr std::array<std::u16string_view, 6> LevelScale{
    u"высокий", u"довольно высокий", u"на среднем уровне", u"довольно низкий", u"низкий", u"затрудняюсь ответить"};

// The three quality scales differ only in grammatical ending, to agree with the noun in the
// question; keep their steps parallel.
inline constexpr std::array<std::u16string_view, 6> QualityScaleNeuter{
    u"отличное",        u"хорошее",      u"удовлетворительное", u"неудовлетворительное",
    u"недопустимое",    u"затрудняюсь ответить"};

inline constexpr std::array<std::u16string_view, 6> QualityScaleFeminine{
    u"отличная",        u"хорошая",      u"удовлетворительная", u"неудовлетворительная",
    u"недопустимая",    u"затрудняюсь ответить"};

inline constexpr std::array<std::u16string_view, 6> QualityScalePlural{
    u"отличные",        u"хорошие",      u"удовлетворительные", u"неудовлетворительные",
    u"недопустимые",    u"затрудняюсь ответить"};

// Differs from QualityScalePlural only in its first step, "очень хорошие" instead of "отличные".
inline constexpr std::array<std::u16string_view, 6> ConditionsScale{
    u"очень хорошие", u"хорошие", u"удовлетворительные", u"неудовлетворительные", u"недопустимые",
    u"затрудняюсь ответить"};

// For a singular subject; MatchScalePlural is the same scale for a plural one.
inline constexpr std::array<std::u16string_view, 6> MatchScale{
    u"полностью соответствует",     u"в основном соответствует",   u"частично соответствует",
    u"в основном не соответствует", u"полностью не соответствует", u"затрудняюсь ответить"};

inline constexpr std::array<std::u16string_view, 6> MatchScalePlural{
    u"полностью соответствуют",     u"в основном соответствуют",   u"частично соответствуют",
    u"в основном не соответствуют", u"полностью не соответствуют", u"затрудняюсь ответить"};
// clang-format on

// Combo lists.
inline constexpr std::u16string_view ImportanceScale =
    u"очень важно|важно|в зависимости от ситуации|не важно|совершенно не важно|затрудняюсь ответить";
// Each rank stands at its own position, so the saved number, index + 1, equals the rank shown: "4"
// has index 3 and is saved as 4. RepeatCheck refuses equal ranks and ListCheck refuses gaps, so a
// question with more than seven rows could not be completed with this list.
inline constexpr std::u16string_view RankList7 = u"1|2|3|4|5|6|7";
// For questions of up to eight rows, by the same reasoning.
inline constexpr std::u16string_view RankList8 = u"1|2|3|4|5|6|7|8";

// Instructions.
inline constexpr std::u16string_view MultiChoiceNote = u"(можно выбрать несколько вариантов ответа)";
// ExclusionCheck enforces this for kind "6" by refusing row 1 together with another row, so the
// "нет" option has to be the first.
inline constexpr std::u16string_view NoOrYesNote =
    u"Ответьте либо \"нет\", либо выберите один(несколько) вариантов с ответом \"да\"";
// The range named in the text has to agree with RankList7.
inline constexpr std::u16string_view RankNote7 =
    u"(расставьте все положения по степени значимости от 1(наиболее значимое) до  7 (наименее значимое)";
inline constexpr std::u16string_view RankNote7Preschool =
    u"(расставьте все положения по степени значимости от 1 (наиболее значимое) до 7 (наименее значимое))";
inline constexpr std::u16string_view RankNote8 =
    u"(расставьте все положения по степени значимости от 1(наиболее значимое) до  8 (наименее значимое)";
// The \r is the line break used inside the program's captions and messages.
inline constexpr std::u16string_view RemarksNote =
    u"Если Вы хотите сообщить нам свои замечания и предложения о данном исследовании,\r"
    u"пожалуйста, выскажите Ваши мысли ниже.";
inline constexpr std::u16string_view RemarksTitle = u"Замечания и предложения";
// OptionLabel drops "Текст|" and shows "Комментарий:"; the same remainder becomes the caption of
// the text entry window.
inline constexpr std::u16string_view RemarksOption = u"Текст|Комментарий:";
// Characters 7..12 are "Почему", so IsFollowUp holds and, in a single choice, this row can stay
// ticked beside the chosen answer. RemarksOption has no such exemption.
inline constexpr std::u16string_view WhyOption = u"Текст|Почему?";
