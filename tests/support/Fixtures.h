// Small questionnaires that exercise the questionnaire form kind by kind.
#pragma once

#include "catalogue/Catalogue.h"

namespace fixtures {

// Codes of the fixture questionnaires; the catalogue has none of them.
enum Code {
    Kinds = 101, // one question of each kind and the special options, then closing remarks
    Lists = 102, // choice lists that are not the marker
    OneQuestion = 103,
    PairAt8 = 104,   // statements 1..7, the pair 8а/8б at positions 8 and 9, a statement at position 10
    PairAt9 = 105,   // statements 1..8, the pair 9а/9б at positions 9 and 10, a statement at position 11
    Positions = 106, // 28 questions: multiple choice with free text in row 6 at position 5, a rating grid at 27
};

// The fixture of a code, or the catalogue's questionnaire for any other code.
const Questionnaire* Source(int code);
// Makes the questionnaire form take its questionnaires from Source.
void Install();

} // namespace fixtures
