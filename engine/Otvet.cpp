/*
 * Runs the modal dialog in which a free-text answer is typed, and cleans that text. Keys and
 * pastes pass through AcceptableText on their way into the memo, so it takes in only characters
 * the code page can hold. Saving then folds the memo's lines into one, while cancelling empties
 * it. The text stays in the memo after the dialog closes, and callers read the answer there.
 */
#include "engine/Otvet.h"

#include "catalogue/Cp1251.h"
#include "catalogue/Question.h"

TOtvetForm* OtvetForm = nullptr;

// No space takes the place of a break: "ab\ncd" becomes "abcd".
std::u16string JoinLines(const std::u16string& text)
{
    std::u16string joined;
    for (char16_t c : text)
        if (c != u'\n' && c != u'\r')
            joined += c;
    return joined;
}

std::u16string AcceptableText(const std::u16string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            // CR LF must count as one break, so the LF after a CR is skipped: "a\r\nb\rc" becomes
            // "a\nb\nc".
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t') {
            out += c;
        } else if (c < 0x20 || c == 0x7F) {
            // other control characters are dropped
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            // A surrogate pair is one character to the reader, so both units are consumed for a
            // single "?"; unit by unit it would give two.
            out += u'?';
            ++i;
        } else {
            out += Cp1251Byte(c) ? c : u'?';
        }
    }
    return out;
}

TOtvetForm::TOtvetForm()
    : ui::Form("OtvetForm"), OtvetMemo(*this, "OtvetMemo", {8, 8, 377, 57}),
      Button1(*this, "Button1", {112, 80, 75, 25}, u"Сохранить"),
      Button2(*this, "Button2", {200, 80, 75, 25}, u"Отмена"),
      LimitLabel(*this, "LimitLabel", {8, 66, 377, 14},
                 u"Ответ не может быть длиннее " + Decimal(static_cast<long long>(FreeTextLimit)) + u" знаков.")
{
    SetCaption(u"Введите текст");
    SetClientSize(393, 117);
    SetDialogBorder(true);
    SetBackground(ui::colors::SkyBlue);
    OtvetMemo.SetFont({u"Arial", 13});
    OtvetMemo.SetTextColor(ui::colors::Navy);
    OtvetMemo.SetBackground(ui::colors::White);
    OtvetMemo.SetScrollBars(true);
    OtvetMemo.OnKeyPress = [this](std::u16string& key) { OtvetMemoKeyPress(key); };
    OtvetMemo.OnPaste = [this](std::u16string& text) { OtvetMemoPaste(text); };
    OtvetMemo.SetMaxLength(FreeTextLimit);
    OtvetMemo.OnLimit = [this] { LimitLabel.SetVisible(true); };
    LimitLabel.SetFont({u"Arial", 11});
    LimitLabel.SetTextColor(ui::colors::Navy);
    LimitLabel.SetAlignment(ui::HAlign::Center, true);
    LimitLabel.SetVisible(false);
    for (ui::Button* button : {&Button1, &Button2})
        button->SetFont({u"MS Sans Serif", 13});
    Button1.SetModalResult(ui::ModalResult::Ok);
    Button2.SetModalResult(ui::ModalResult::Cancel);
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    SetTabOrder({&OtvetMemo, &Button1, &Button2});
    OnShow = [this] { FormShow(); };
}

void TOtvetForm::FormShow()
{
    // The form is reused between showings, so a notice from the last one must go. The caption has
    // to be set before the form is shown, because it is read here.
    LimitLabel.SetVisible(false);
    // The caption names the option the text is for; a screen reader names the memo by it as well.
    OtvetMemo.SetAccessibleName(Caption());
    OtvetMemo.SetFocus();
}

void TOtvetForm::OtvetMemoKeyPress(std::u16string& key)
{
    LimitLabel.SetVisible(false); // until this key, too, meets the limit
    // Enter types nothing: an answer is one line.
    if (key == u"\r" || key == u"\n") {
        // A lone escape is the memo's sign for a key that types nothing.
        key = u"\x1b";
        return;
    }
    // Editing keys (backspace, delete) reach the memo as they are.
    if (key.size() == 1 && (key[0] < 0x20 || key[0] == 0x7F))
        return;
    // Editing keys must have returned by now: AcceptableText would drop a backspace, and the
    // escape below would then swallow it.
    key = AcceptableText(key);
    if (key.empty())
        key = u"\x1b";
}

void TOtvetForm::OtvetMemoPaste(std::u16string& text)
{
    LimitLabel.SetVisible(false);
    text = AcceptableText(text);
}

void TOtvetForm::Button1Click()
{
    const std::u16string text = OtvetMemo.Text();
    if (text.empty())
        return;
    // Text made up only of line breaks ends up empty here.
    const std::u16string joined = JoinLines(text);
    OtvetMemo.Clear();
    OtvetMemo.SetText(joined);
}

void TOtvetForm::Button2Click() { OtvetMemo.Clear(); }
