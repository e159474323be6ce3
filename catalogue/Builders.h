// Small builders from which the questionnaire content is written.
#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Scales.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// "Вопрос " + label + "." + CR CR + wording.
std::u16string QuestionText(std::u16string_view label, std::u16string_view wording);
// lead line + CR + the multiple-choice instruction: the comment of a pair half.
std::u16string PairComment(std::u16string_view leadLine);

TQuestion MakeRecord(std::u16string_view kind, std::u16string_view text, std::u16string_view comment,
                     std::u16string_view choices, OptionList options);

// Social experience: a statement rated on StatementScale, numbered 1.. as its record.
TQuestion StatementRecord(int number, std::u16string_view statement);
// The closing remarks screen.
TQuestion ClosingRemarksRecord();

// A text in the words of each respondent: the parent, the teacher (in preschool, the educator) and the pupil.
// A voice left empty reads as the parent's: a text the same for every respondent is written once, as the
// parent's, and a family with no variant for some respondent leaves that voice empty.
struct Voices {
    std::u16string_view Parent;
    std::u16string_view Teacher = {};
    std::u16string_view Pupil = {};
};
// The text in the given voice, or the parent's where that voice is empty.
std::u16string_view Say(const Voices& text, std::u16string_view Voices::*voice);
std::vector<std::u16string_view> Say(std::span<const Voices> texts, std::u16string_view Voices::*voice);

// Social experience: the statements in one voice, numbered from 1, then the closing remarks if asked for.
Questionnaire SocialQuestionnaire(std::u16string_view title, std::span<const Voices> statements,
                                  std::u16string_view Voices::*voice, bool closingRemarks);
Questionnaire SocialQuestionnaire(std::u16string_view title, std::span<const std::u16string_view> statements,
                                  bool closingRemarks);

// Satisfaction: the record kinds with their usual comment and choice list.
TQuestion SingleRecord(std::u16string_view label, std::u16string_view wording, OptionList options);
// A scale followed by the follow-up "Почему?".
TQuestion SingleWhyRecord(std::u16string_view label, std::u16string_view wording, OptionList scale);
TQuestion MultiRecord(std::u16string_view label, std::u16string_view wording, OptionList options);
TQuestion ScaleRecord(std::u16string_view label, std::u16string_view wording, OptionList items);
TQuestion RankRecord(std::u16string_view label, std::u16string_view wording, std::u16string_view comment,
                     std::u16string_view rankList, OptionList options);
TQuestion NoOrYesRecord(std::u16string_view label, std::u16string_view wording, OptionList options);
// An a/b pair: the qkMulti half labelled number + "а", then the qkMultiOptional half labelled number + "б",
// both with the same wording, each with its lead line over the multiple-choice instruction.
void AppendPair(std::vector<TQuestion>& records, std::u16string_view number, std::u16string_view wording,
                std::u16string_view leadA, OptionList optionsA, std::u16string_view leadB, OptionList optionsB);
