/*
 * Turns wording, notes and option lists into the question records of a questionnaire. The record
 * builders all end in MakeRecord and differ in the kind, comment and choice list they pass to it;
 * most compose their text with QuestionText. SocialQuestionnaire numbers a list of statements into
 * records, and its overload for Voices first reduces the texts to one respondent's words. The
 * functions share no mutable state, so the order of calls matters only where records are appended
 * to a list.
 */
#include "catalogue/Builders.h"

std::u16string QuestionText(std::u16string_view label, std::u16string_view wording)
{
    std::u16string text = u"Вопрос ";
    text += label;
    text += u".\r\r";
    text += wording;
    return text;
}

std::u16string PairComment(std::u16string_view leadLine)
{
    std::u16string comment(leadLine);
    comment += u'\r';
    comment += MultiChoiceNote;
    return comment;
}

TQuestion MakeRecord(std::u16string_view kind, std::u16string_view text, std::u16string_view comment,
                     std::u16string_view choices, OptionList options)
{
    TQuestion q;
    q.Kind() = kind;
    q.Text() = text;
    q.Comment() = comment;
    q.Choices() = choices;
    // Options are numbered from 1 in list order, so the first item of the list goes to Option(1),
    // not Option(0).
    int k = 1;
    for (auto option : options)
        q.Option(k++) = option;
    return q;
}

TQuestion StatementRecord(int number, std::u16string_view statement)
{
    return MakeRecord(qkSingle, QuestionText(Decimal(number), statement), u"", CheckBoxMarker, StatementScale);
}

TQuestion ClosingRemarksRecord()
{
    // The text bypasses QuestionText, so this screen carries no "Вопрос" label and takes no
    // number.
    std::u16string text = u"\r\r";
    text += RemarksTitle;
    const std::u16string_view option[] = {RemarksOption};
    return MakeRecord(qkMultiOptional, text, RemarksNote, CheckBoxMarker, option);
}

Questionnaire SocialQuestionnaire(std::u16string_view title, std::span<const std::u16string_view> statements,
                                  bool closingRemarks)
{
    Questionnaire result{std::u16string(title), {}};
    // The number follows the position in the list: the statement at index 0 becomes "Вопрос 1.",
    // the one at index 4 "Вопрос 5.".
    int number = 1;
    for (auto statement : statements)
        result.Records.push_back(StatementRecord(number++, statement));
    if (closingRemarks)
        result.Records.push_back(ClosingRemarksRecord());
    return result;
}

std::u16string_view Say(const Voices& text, std::u16string_view Voices::*voice)
{
    const std::u16string_view own = text.*voice;
    return own.empty() ? text.Parent : own;
}

std::vector<std::u16string_view> Say(std::span<const Voices> texts, std::u16string_view Voices::*voice)
{
    // One entry is kept per text, even where a voice is empty, so a statement has the same number
    // in every voice. The entries are views, so the characters behind the texts must outlive the
    // result.
    std::vector<std::u16string_view> said;
    said.reserve(texts.size());
    for (const auto& text : texts)
        said.push_back(Say(text, voice));
    return said;
}

Questionnaire SocialQuestionnaire(std::u16string_view title, std::span<const Voices> statements,
                                  std::u16string_view Voices::*voice, bool closingRemarks)
{
    // The temporary vector lives until the full call returns, long enough for the span made from
    // it.
    return SocialQuestionnaire(title, Say(statements, voice), closingRemarks);
}

TQuestion SingleRecord(std::u16string_view label, std::u16string_view wording, OptionList options)
{
    return MakeRecord(qkSingle, QuestionText(label, wording), u"", CheckBoxMarker, options);
}

TQuestion SingleWhyRecord(std::u16string_view label, std::u16string_view wording, OptionList scale)
{
    // The scale is copied because the shared list must stay unchanged; after a scale of five
    // items, WhyOption becomes option 6.
    std::vector<std::u16string_view> options(scale.begin(), scale.end());
    options.push_back(WhyOption);
    return SingleRecord(label, wording, options);
}

TQuestion MultiRecord(std::u16string_view label, std::u16string_view wording, OptionList options)
{
    return MakeRecord(qkMulti, QuestionText(label, wording), MultiChoiceNote, CheckBoxMarker, options);
}

TQuestion ScaleRecord(std::u16string_view label, std::u16string_view wording, OptionList items)
{
    // The roles are swapped here: the scale is the choice list, and the items to be rated are the
    // options.
    return MakeRecord(qkScale, QuestionText(label, wording), u"", ImportanceScale, items);
}

TQuestion RankRecord(std::u16string_view label, std::u16string_view wording, std::u16string_view comment,
                     std::u16string_view rankList, OptionList options)
{
    return MakeRecord(qkRank, QuestionText(label, wording), comment, rankList, options);
}

TQuestion NoOrYesRecord(std::u16string_view label, std::u16string_view wording, OptionList options)
{
    return MakeRecord(qkNoOrYes, QuestionText(label, wording), NoOrYesNote, CheckBoxMarker, options);
}

void AppendPair(std::vector<TQuestion>& records, std::u16string_view number, std::u16string_view wording,
                std::u16string_view leadA, OptionList optionsA, std::u16string_view leadB, OptionList optionsB)
{
    // Number "12" gives the labels "12а" and "12б", with Cyrillic letters.
    std::u16string labelA(number), labelB(number);
    labelA += u'а';
    labelB += u'б';
    records.push_back(MakeRecord(qkMulti, QuestionText(labelA, wording), PairComment(leadA), CheckBoxMarker, optionsA));
    records.push_back(
        MakeRecord(qkMultiOptional, QuestionText(labelB, wording), PairComment(leadB), CheckBoxMarker, optionsB));
}
