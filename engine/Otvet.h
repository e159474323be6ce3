// The free-text dialog. Its memo holds the typed answer of the question on screen.
#pragma once

#include "platform/Controls.h"

class TOtvetForm : public ui::Form {
public:
    TOtvetForm();

    void FormShow();
    void OtvetMemoKeyPress(std::u16string& key);
    void OtvetMemoPaste(std::u16string& text);
    void Button1Click();
    void Button2Click();

    ui::Memo OtvetMemo;
    ui::Button Button1;
    ui::Button Button2;
};

extern TOtvetForm* OtvetForm;

// The memo's lines joined without a separator: what "Сохранить" leaves and what an answer line carries.
std::u16string JoinLines(const std::u16string& text);
// What the memo accepts of a text: characters outside the code page become "?", control characters
// other than tab and line feed are dropped, and CR LF or a lone CR become a line feed.
std::u16string AcceptableText(const std::u16string& text);
