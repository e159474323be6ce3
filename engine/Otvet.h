// The free-text dialog. Its memo holds the typed answer of the question on screen.
#pragma once

#include "platform/Controls.h"

#include <cstddef>

// The longest free-text answer, in characters. A real comment takes a few lines and even a long letter stays
// under a few thousand characters; this leaves room for three or four pages, while a line of this length
// without a space still lays out at once while it is typed (a paste of any size is cut to it).
inline constexpr std::size_t FreeTextLimit = 10000;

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
    // Below the memo, shown while what the respondent typed or pasted last was cut at FreeTextLimit.
    ui::Label LimitLabel;
};

extern TOtvetForm* OtvetForm;

// The memo's lines joined without a separator: what "Сохранить" leaves and what an answer line carries.
std::u16string JoinLines(const std::u16string& text);
// What the memo accepts of a text: characters outside the code page become "?", control characters
// other than tab and line feed are dropped, and CR LF or a lone CR become a line feed.
std::u16string AcceptableText(const std::u16string& text);
