// The introduction shown before the questions.
#pragma once

#include "platform/Controls.h"

#include <string_view>
#include <vector>

// The lines of the introduction for a questionnaire code (none for a code without questionnaire).
std::vector<std::u16string_view> IntroductionLines(int code);

class TInfoForm : public ui::Form {
public:
    TInfoForm();
    void FormShow();

    ui::Memo InfoMemo;
    ui::Button CloseButton;
};

extern TInfoForm* InfoForm;
