#include "engine/AnswerForm.h"

#include "catalogue/Cp1251.h"
#include "engine/Otvet.h"
#include "platform/Dialogs.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <type_traits>

std::array<TQuestion, QuestionCapacity> Questions;
unsigned char LastQuestion = 0;
int CurrentQuestion = 0;
unsigned char AnketaCode = 0;
std::unique_ptr<std::vector<std::u16string>> ResultLines = std::make_unique<std::vector<std::u16string>>();
std::function<const Questionnaire*(int)> QuestionnaireSource = FindQuestionnaire;
std::function<ui::DateTime()> ResultClock = [] { return ui::Now(); };
std::function<std::u16string(const ui::DateTime&)> ResultFileNamer = ResultFileName;
TAnswersForm* AnswersForm = nullptr;

namespace {

constexpr char16_t WarningCaption[] = u"Будьте внимательны";

// Characters from position `from` (1-based), at most `count` of them; fewer where the text is shorter.
std::u16string Copy(const std::u16string& s, std::size_t from, std::size_t count)
{
    if (from < 1 || from > s.size())
        return {};
    return s.substr(from - 1, count);
}

int DigitCount(int n) { return static_cast<int>(Decimal(n).size()); }

std::u16string LinePrefix(int position) { return Decimal(position) + u","; }

bool StartsWith(const std::u16string& line, const std::u16string& prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

// A decimal number, or -1 for anything else.
long long ParseNumber(const std::u16string& s)
{
    if (s.empty() || s.size() > 9)
        return -1;
    long long n = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

struct RowTops {
    int Label, Box, Check;
};
constexpr RowTops Tops[AnswerRowCount] = {
    {21, 24, 24},    {50, 53, 53},    {79, 83, 82},    {109, 112, 111}, {138, 142, 140},
    {168, 171, 170}, {197, 201, 199}, {227, 230, 228}, {256, 260, 257}, {286, 289, 287},
    {315, 319, 316}, {345, 348, 345}, {374, 378, 374}, {404, 408, 404},
};

std::string RowName(const char* prefix, int k, const char* suffix)
{
    return std::string(prefix) + std::to_string(k) + suffix;
}

const ui::Font SansSerif13{u"MS Sans Serif", 13};

// A folder removed while the program runs can no longer tell its path; the result files then go to the path it
// had, so that they are saved again as soon as a folder stands there anew.
std::filesystem::path& KnownWorkingFolder()
{
    static std::filesystem::path folder;
    return folder;
}

} // namespace

const std::filesystem::path& WorkingFolder()
{
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    if (!ec && !current.empty())
        KnownWorkingFolder() = std::move(current);
    return KnownWorkingFolder();
}

namespace {
[[maybe_unused]] const bool WorkingFolderAtStart = !WorkingFolder().empty();
} // namespace

// Where a name is not text (on a system whose names are bytes, a folder named in another code page), its ASCII
// characters stand as they are and every other byte or unit as "?".
std::u16string PathText(const std::filesystem::path& path)
{
    try {
        return path.u16string();
    } catch (const std::exception&) {
    }
    std::u16string text;
    for (const auto& part : path) {
        std::u16string piece;
        try {
            piece = part.u16string();
        } catch (const std::exception&) {
            for (auto unit : part.native()) {
                const auto code = static_cast<std::make_unsigned_t<decltype(unit)>>(unit);
                piece += code < 0x80 ? static_cast<char16_t>(code) : u'?';
            }
        }
        const auto separator = [](const std::u16string& s) { return s == u"/" || s == u"\\"; };
        if (!text.empty() && !separator(piece) && text.back() != u'/' && text.back() != u'\\')
            text += static_cast<char16_t>(std::filesystem::path::preferred_separator);
        text += piece;
    }
    return text;
}

std::u16string ResultFileName(const ui::DateTime& m)
{
    const std::u16string millis = ZeroPadded(m.Millisecond, 2);
    const std::u16string t =
        ZeroPadded(m.Day, 2) + ZeroPadded(m.Hour, 2) + ZeroPadded(m.Minute, 2) + ZeroPadded(m.Second, 2) + millis;
    return std::u16string(1, t[1]) + t[3] + t.substr(4, 6) + u".dat";
}

ui::DateTime AddMilliseconds(const ui::DateTime& m, long long milliseconds)
{
    using namespace std::chrono;
    const local_days day{year{m.Year} / month{static_cast<unsigned>(m.Month)} / static_cast<unsigned>(m.Day)};
    const auto moment = day + hours{m.Hour} + minutes{m.Minute} + seconds{m.Second} +
                        std::chrono::milliseconds{m.Millisecond + milliseconds};
    const auto newDay = floor<days>(moment);
    const year_month_day ymd{newDay};
    const hh_mm_ss<std::chrono::milliseconds> time{floor<std::chrono::milliseconds>(moment - newDay)};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

TAnswersForm::TAnswersForm()
    : ui::Form("AnswersForm"), Panel1(*this, "Panel1", {0, 0, 619, 153}),
      AnswerLabel(Panel1, "AnswerLabel", {2, 2, 615, 104}, u"Здесь будет вопрос"),
      CommentLabel(Panel1, "CommentLabel", {2, 104, 615, 48}, u"Здесь будет комментарий"),
      Panel2(*this, "Panel2", {0, 153, 619, 450}), Panel3(*this, "Panel3", {0, 603, 619, 59}),
      PrevBut(Panel3, "PrevBut", {16, 16, 137, 33}, u"Предыдущий"),
      NextBut(Panel3, "NextBut", {168, 16, 137, 33}, u"Следующий"),
      ExitBut(Panel3, "ExitBut", {408, 16, 97, 33}, u"Выход")
{
    SetCaption(u"Анкета");
    SetClientSize(619, 662);
    SetBackground(ui::colors::White);
    const ui::Color highlight = ui::SystemHighlight3D();
    for (ui::Panel* panel : {&Panel1, &Panel2, &Panel3}) {
        panel->SetBevels(ui::Bevel::None, ui::Bevel::Lowered);
        panel->SetBackground(highlight);
    }
    AnswerLabel.SetFont({u"MS Sans Serif", 13, true});
    AnswerLabel.SetTextColor(ui::colors::Navy);
    AnswerLabel.SetAlignment(ui::HAlign::Center, true);
    AnswerLabel.SetWordWrap(true);
    CommentLabel.SetFont({u"Arial", 12, false, true});
    CommentLabel.SetTextColor(ui::colors::Blue);
    CommentLabel.SetAlignment(ui::HAlign::Center, true);
    CommentLabel.SetWordWrap(true);

    std::vector<ui::Control*> tabOrder;
    for (int k = 1; k <= AnswerRowCount; ++k) {
        const RowTops& top = Tops[k - 1];
        auto& radio = radios_[static_cast<std::size_t>(k - 1)];
        radio = std::make_unique<ui::CheckBox>(Panel2, RowName("Answer", k, "Radio"),
                                               ui::Rect{10, top.Check, 17, k == 2 ? 20 : 17});
        radio->OnMouseUp = [this, k](ui::MouseButton) { AnswerRadioMouseUp(k); };
        radio->OnKeyToggle = [this, k] { AnswerRadioKeyToggle(k); };
        auto& label = labels_[static_cast<std::size_t>(k - 1)];
        label =
            std::make_unique<ui::Label>(Panel2, RowName("Answer", k, ""), ui::Rect{31, top.Label, 430, 25}, Decimal(k));
        label->SetTextColor(ui::colors::Navy);
        label->SetFont(SansSerif13);
        label->SetAlignment(ui::HAlign::Left, true);
        label->SetWordWrap(true);
        auto& box = boxes_[static_cast<std::size_t>(k - 1)];
        box = std::make_unique<ui::ComboBox>(Panel2, RowName("Answer", k, "Box"), ui::Rect{464, top.Box, 150, 0});
        box->SetTextColor(ui::colors::Navy);
        box->SetFont(SansSerif13);
        tabOrder.push_back(radio.get());
        tabOrder.push_back(box.get());
    }
    tabOrder.insert(tabOrder.end(), {&PrevBut, &NextBut, &ExitBut});
    SetTabOrder(tabOrder);

    for (ui::Button* button : {&PrevBut, &NextBut, &ExitBut})
        button->SetFont(SansSerif13);
    NextBut.SetDefault(true);
    PrevBut.OnClick = [this] { PrevButClick(); };
    NextBut.OnClick = [this] { NextButClick(); };
    ExitBut.OnClick = [this] { ExitButClick(); };
    OnShow = [this] { FormShow(); };
}

void TAnswersForm::FormShow()
{
    WorkingFolder();
    for (auto& record : Questions)
        record.Clear();
    CurrentQuestion = 0;
    LoadAnketa(AnketaCode);
    ShowQuestion();
}

void TAnswersForm::LoadAnketa(int code)
{
    const Questionnaire* questionnaire = QuestionnaireSource(code);
    if (!questionnaire)
        return;
    SetCaption(questionnaire->Title);
    int last = -1;
    for (const auto& record : questionnaire->Records) {
        if (last + 1 >= QuestionCapacity - 1)
            break; // the record after the last question must stay empty
        Questions[static_cast<std::size_t>(++last)] = record;
    }
    LastQuestion = static_cast<unsigned char>(last < 0 ? 0 : last);
}

void TAnswersForm::ShowQuestion()
{
    const TQuestion& q = QuestionAt(CurrentQuestion);
    // The check boxes are set at the end, as the answers restored say; the combo boxes of the rows are emptied
    // below: those that show a list get it anew in place of the old.
    OtvetForm->OtvetMemo.Clear();
    NextBut.SetEnabled(true);
    NextBut.SetCaption(CurrentQuestion == LastQuestion ? u"Закончить" : u"Следующий");
    PrevBut.SetEnabled(CurrentQuestion != 0);
    AnswerLabel.SetCaption(q.Text());
    CommentLabel.SetCaption(q.Comment());

    const bool checkBoxes = IsCheckBoxList(q.Choices());
    const std::vector<std::u16string> items = SplitList(q.Choices());
    // A row shows its new control before it hides the other, so that the focus, when it was on the one that goes,
    // moves on to the one that takes its place and not through the rows below to the buttons.
    for (int k = 1; k <= AnswerRowCount; ++k) {
        const std::u16string& o = q.Option(k);
        if (o.empty()) {
            Answer(k).SetVisible(false);
            AnswerRadio(k).SetVisible(false);
            AnswerBox(k).SetVisible(false);
            AnswerBox(k).ClearItems();
            continue;
        }
        Answer(k).SetCaption(OptionLabel(o));
        Answer(k).SetVisible(true);
        if (checkBoxes || IsFreeText(o)) {
            AnswerRadio(k).SetVisible(true);
            AnswerBox(k).SetVisible(false);
            AnswerBox(k).ClearItems();
            continue;
        }
        AnswerBox(k).SetItems(items);
        AnswerBox(k).SetVisible(true);
        AnswerRadio(k).SetVisible(false);
    }
    DescribeScreen();
    RestoreAnswers();
}

// The answer controls carry no text of their own: a screen reader names each by its row's label. The first one
// takes the focus and is described by the question and its instruction, so that a reader, which reads the
// focused control, reads them on every screen and not only when the form opens.
void TAnswersForm::DescribeScreen()
{
    const TQuestion& q = QuestionAt(CurrentQuestion);
    const std::u16string question = q.Comment().empty() ? q.Text() : q.Text() + u"\r" + q.Comment();
    ui::Control* first = nullptr;
    for (int k = 1; k <= AnswerRowCount; ++k) {
        const std::u16string& o = q.Option(k);
        const std::u16string name = o.empty() ? std::u16string() : OptionLabel(o);
        const std::array<ui::Control*, 2> controls{&AnswerRadio(k), &AnswerBox(k)};
        ui::Control* shown = nullptr;
        for (ui::Control* control : controls) {
            control->SetAccessibleName(name);
            control->SetAccessibleDescription({});
            if (control->Visible())
                shown = control;
        }
        Answer(k).SetFocusControl(shown);
        if (!first)
            first = shown;
    }
    if (first) {
        first->SetAccessibleDescription(question);
        first->SetFocus();
    }
}

// Every check box takes its state once, so that a box ticked on one screen and again on the next is not
// cleared and drawn again in between.
void TAnswersForm::RestoreAnswers()
{
    const TQuestion& q = QuestionAt(CurrentQuestion);
    const std::u16string prefix = LinePrefix(CurrentQuestion + 1);
    std::array<bool, AnswerRowCount + 1> ticked{};
    for (const auto& line : *ResultLines) {
        if (!StartsWith(line, prefix))
            continue;
        const std::u16string rest = line.substr(prefix.size());
        const std::size_t comma = rest.find(u',');
        const long long n = ParseNumber(rest.substr(0, comma));
        const std::u16string value = comma == std::u16string::npos ? std::u16string() : rest.substr(comma + 1);
        if (n < 1 || n > AnswerRowCount)
            continue;
        const int row = static_cast<int>(n);
        if (AnswerRadio(row).Visible()) {
            if (IsFreeText(q.Option(row)))
                OtvetForm->OtvetMemo.SetText(value);
            ticked[static_cast<std::size_t>(row)] = true;
        }
        if (AnswerBox(row).Visible()) {
            const long long item = ParseNumber(value);
            if (item >= 1 && item <= AnswerBox(row).ItemCount())
                AnswerBox(row).SetItemIndex(static_cast<int>(item - 1));
        }
    }
    for (int k = 1; k <= AnswerRowCount; ++k)
        AnswerRadio(k).SetChecked(ticked[static_cast<std::size_t>(k)]);
}

void TAnswersForm::CaptureAnswers()
{
    const TQuestion& q = QuestionAt(CurrentQuestion);
    const std::u16string prefix = LinePrefix(CurrentQuestion + 1);
    auto& lines = *ResultLines;
    for (std::size_t i = 0; i < lines.size();) {
        if (StartsWith(lines[i], prefix))
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    for (int n = 1; n <= AnswerRowCount; ++n) {
        if (AnswerRadio(n).Checked()) {
            // A line break left in the memo would split the answer line in the file.
            const std::u16string value = IsFreeText(q.Option(n)) ? JoinLines(OtvetForm->OtvetMemo.Text()) : u"1";
            lines.push_back(prefix + Decimal(n) + u"," + value);
        }
        if (AnswerBox(n).ItemIndex() >= 0)
            lines.push_back(prefix + Decimal(n) + u"," + Decimal(AnswerBox(n).ItemIndex() + 1));
    }
}

void TAnswersForm::AnswerRadioMouseUp(int r)
{
    const TQuestion& q = QuestionAt(CurrentQuestion);
    const std::u16string& o = q.Option(r);
    if (q.Kind() == qkSingle && !IsFollowUp(o)) {
        for (int k = 1; k <= AnswerRowCount; ++k)
            if (k != r && !IsFollowUp(q.Option(k)))
                AnswerRadio(k).SetChecked(false);
        AnswerRadio(r).SetChecked(true);
    }
    if (IsFreeText(o) && AnswerRadio(r).Checked()) {
        OtvetForm->SetCaption(Copy(o, 7, o.size()));
        OtvetForm->ShowModal();
        if (OtvetForm->OtvetMemo.Text().empty())
            AnswerRadio(r).SetChecked(false);
    }
}

// A box toggled from the keyboard follows the rule of a click, so that the keyboard cannot give answers a click
// never could (two rows of a single choice, a free-text row without its text). Space on the ticked row of a
// single choice leaves it ticked, as a second click does.
void TAnswersForm::AnswerRadioKeyToggle(int r) { AnswerRadioMouseUp(r); }

void TAnswersForm::Warn(const std::u16string& text) { ui::MessageBox(*this, text, WarningCaption, ui::Buttons::Ok); }

bool TAnswersForm::ListCheck()
{
    const TQuestion& q = QuestionAt(CurrentQuestion);
    for (int k = 1; k <= AnswerRowCount; ++k) {
        const std::u16string& o = q.Option(k);
        if (AnswerBox(k).ItemIndex() < 0 && !o.empty() && !IsFreeText(o)) {
            Warn(u"Выберите ответы из каждого списка!");
            return false;
        }
    }
    return true;
}

bool TAnswersForm::RepeatCheck()
{
    std::array<bool, AnswerRowCount + 1> unused;
    unused.fill(true);
    bool repeat = false;
    for (int k = 1; k <= AnswerRowCount; ++k) {
        const int index = AnswerBox(k).ItemIndex();
        if (index < 0)
            continue;
        const int number = index + 1;
        if (number <= AnswerRowCount && unused[static_cast<std::size_t>(number)])
            unused[static_cast<std::size_t>(number)] = false;
        else
            repeat = true;
    }
    if (repeat)
        Warn(u"Среди рейтингов не должно быть повторов!");
    return !repeat;
}

bool TAnswersForm::AnswerCheck()
{
    for (int k = 1; k <= AnswerRowCount; ++k)
        if (AnswerRadio(k).Checked())
            return true;
    const TQuestion& current = QuestionAt(CurrentQuestion);
    const TQuestion& next = QuestionAt(CurrentQuestion + 1);
    if (current.Kind() != qkMultiOptional && next.Kind() != qkMultiOptional) {
        Warn(u"Выберите ответ!");
        return false;
    }
    if (current.Kind() != qkMultiOptional || CurrentQuestion == 0)
        return true; // the first half of a pair, or an optional question with no partner before it
    const std::u16string previousPrefix = LinePrefix(CurrentQuestion);
    for (const auto& line : *ResultLines)
        if (StartsWith(line, previousPrefix))
            return true;
    const std::u16string& previousText = QuestionAt(CurrentQuestion - 1).Text();
    const std::u16string x = Copy(previousText, 8, static_cast<std::size_t>(DigitCount(CurrentQuestion) + 1));
    const std::u16string y = Copy(current.Text(), 8, static_cast<std::size_t>(DigitCount(CurrentQuestion + 1) + 1));
    Warn(u"На вопросы " + x + u" или " + y + u" должен быть хотя бы один ответ");
    return false;
}

bool TAnswersForm::ExclusionCheck()
{
    if (!AnswerRadio(1).Checked())
        return true;
    for (int k = 2; k <= AnswerRowCount; ++k) {
        if (AnswerRadio(k).Checked()) {
            Warn(u"Вы ввели взаимоисключающие ответы! Исправьте, пожалуйста.");
            return false;
        }
    }
    return true;
}

void TAnswersForm::NextButClick()
{
    const std::u16string& kind = QuestionAt(CurrentQuestion).Kind();
    if (kind.empty())
        return;
    // The checks go by the kind's first character.
    switch (kind[0]) {
    case qkScale[0]:
        if (!ListCheck())
            return;
        break;
    case qkRank[0]:
        if (!ListCheck() || !RepeatCheck())
            return;
        break;
    case qkSingle[0]:
    case qkMulti[0]:
    case qkMultiOptional[0]:
    case qkNoOrYes[0]:
        if (!AnswerCheck())
            return;
        if (kind[0] == qkNoOrYes[0] && !ExclusionCheck())
            return;
        break;
    default:
        break;
    }
    CaptureAnswers();
    if (CurrentQuestion != LastQuestion) {
        ++CurrentQuestion;
        ShowQuestion();
        return;
    }
    AnswerLabel.SetCaption(u"Благодарим за ваши ответы!");
    if (ui::MessageBox(*this, u"Сохранить ответы и выйти?", u"Информация", ui::Buttons::OkCancel) !=
        ui::ModalResult::Ok) {
        ShowQuestion();
        // The focus goes back to the button that asked, not to the first answer, where the next space bar would
        // tick it.
        NextBut.SetFocus();
        return;
    }
    if (SaveResultFile())
        SetModalResult(ui::ModalResult::Ok);
}

void TAnswersForm::PrevButClick()
{
    if (CurrentQuestion == 0)
        return;
    CaptureAnswers();
    --CurrentQuestion;
    ShowQuestion();
}

void TAnswersForm::ExitButClick()
{
    ExitBut.SetEnabled(false);
    PrevBut.SetEnabled(false);
    NextBut.SetEnabled(false);
    const bool leave = ui::MessageBox(*this, u"Ответы на анкету не будут сохранены.", u"Внимание!",
                                      ui::Buttons::OkCancel) == ui::ModalResult::Ok;
    if (leave)
        SetModalResult(ui::ModalResult::Cancel);
    ExitBut.SetEnabled(true);
    PrevBut.SetEnabled(true);
    NextBut.SetEnabled(true);
    // Disabled, the button let the focus go on to the first answer; it takes it back, so that the next key
    // does not answer the question.
    if (!leave)
        ExitBut.SetFocus();
}

ui::WriteResult WriteResultFile(const std::filesystem::path& folder, ui::DateTime moment, const std::string& bytes,
                                std::filesystem::path& path)
{
    ui::WriteResult result;
    // A name already taken belongs to an earlier respondent: take the name of a later moment instead.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        path = folder / std::filesystem::path(ResultFileNamer(moment));
        result = ui::WriteNewFile(path, bytes);
        if (result.Status != ui::WriteStatus::NameTaken)
            break;
        moment = AddMilliseconds(moment, 1);
    }
    return result;
}

bool TAnswersForm::SaveResultFile()
{
    std::filesystem::path folder, path;
    ui::WriteResult result;
    // Nothing may escape from here: the respondent's answers exist only in this form until they are saved.
    try {
        std::string bytes;
        for (const auto& line : *ResultLines) {
            bytes += ToCp1251(line);
            bytes += "\r\n";
        }
        folder = WorkingFolder();
        result = WriteResultFile(folder, ResultClock(), bytes, path);
    } catch (const std::exception&) {
        result = {ui::WriteStatus::Failed, {}};
    }
    if (result.Status == ui::WriteStatus::Written)
        return true;
    std::u16string text;
    if (result.Status == ui::WriteStatus::NameTaken)
        text = u"Не удалось сохранить ответы в папку \"" + PathText(folder) + u"\".\rВсе имена файлов заняты.";
    else
        text = u"Не удалось сохранить ответы в файл \"" + PathText(path) + u"\"." +
               (result.Reason.empty() ? u"" : u"\r" + result.Reason);
    ui::ShowErrorBox(text);
    return false;
}
