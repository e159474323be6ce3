/*
 * Collects the respondent's territory, age and kindergarten answer and starts the questionnaire.
 * Showing the form preselects and locks the edition's questionnaire and category; AnketaBoxChange
 * then opens the age and kindergarten boxes where the choices call for them. Button1Click refuses
 * incomplete choices, stores the codes in globals, begins ResultLines with its header lines and
 * shows the introduction and the questionnaire in turn. Once those close, the age and kindergarten
 * choices are cleared for the next respondent.
 */
#include "start/TestUnit.h"

#include "engine/AnswerForm.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "start/InfoUnit.h"
#include "start/Kiosk.h"
#include "start/Program.h"

// The emblem as the build embeds it for its form layer (start/CMakeLists.txt).
extern const unsigned char Emblem[];
extern const std::size_t EmblemSize;

TForm1* Form1 = nullptr;
unsigned char AgeCode = 1;
unsigned char TerritoryIndex = 0;

namespace {

constexpr char16_t IncompleteMessage[] = u"Не все данные внесены!";

const ui::Font SansSerif13{u"MS Sans Serif", 13};

ui::StringList ToList(auto const& items)
{
    ui::StringList list;
    for (auto item : items)
        list.emplace_back(item);
    return list;
}

} // namespace

std::u16string HeaderDate(int year, int month, int day)
{
    return ZeroPadded(day, 2) + u"." + ZeroPadded(month, 2) + u"." + ZeroPadded(year, 4);
}

// Members are built in the order the class declares them, whatever the order here, so Panel1 must
// stay declared before Label1, and Panel2 before the two buttons that take it as parent.
TForm1::TForm1()
    : ui::Form("Form1"), Panel1(*this, "Panel1", {0, 0, 481, 41}), Label1(Panel1, "Label1", {0, 0, 481, 41}),
      Image1(*this, "Image1", {16, 40, 105, 97}), Label2(*this, "Label2", {286, 88, 0, 0}, u"Дата"),
      Edit1(*this, "Edit1", {330, 83, 89, 24}), Label3(*this, "Label3", {15, 144, 0, 0}, u"Территория"),
      TerrBox(*this, "TerrBox", {104, 136, 316, 0}), Label4(*this, "Label4", {47, 183, 0, 0}, u"Анкета"),
      AnketaBox(*this, "AnketaBox", {104, 176, 316, 0}), Label6(*this, "Label6", {26, 224, 0, 0}, u"Категория"),
      CategorBox(*this, "CategorBox", {104, 216, 121, 0}), Label5(*this, "Label5", {272, 224, 0, 0}, u"Возраст"),
      YearsBox(*this, "YearsBox", {336, 216, 84, 0}),
      KinderGardenLabel(*this, "KinderGardenLabel", {242, 262, 0, 0}, u"Ребёнок посещал  д/сад"),
      KinderGardenBox(*this, "KinderGardenBox", {376, 253, 44, 0}), Panel2(*this, "Panel2", {0, 297, 481, 57}),
      Button1(Panel2, "Button1", {16, 13, 241, 33}, u"Начать анкетирование"),
      Button2(Panel2, "Button2", {360, 13, 105, 33}, u"Выход")
{
    SetCaption(ProgramTitle);
    SetClientSize(481, 354);
    SetBackground(ui::SystemHighlight3D());

    Panel1.DockTo(ui::Dock::Top, 41);
    Panel1.SetBackground(ui::colors::White);
    Panel1.SetBevels(ui::Bevel::Raised, ui::Bevel::None);
    Label1.FillParent();
    Label1.SetCaption(u"Пожалуйста, заполните все поля для начала работы");
    Label1.SetTextColor(ui::colors::Navy);
    Label1.SetAlignment(ui::HAlign::Center, true);
    Panel2.DockTo(ui::Dock::Bottom, 57);
    Panel2.SetBackground(ui::colors::White);
    Panel2.SetBevels(ui::Bevel::Lowered, ui::Bevel::Lowered);

    Image1.SetPicture(Emblem, EmblemSize);
    Edit1.SetReadOnly(true);
    Edit1.SetTabStop(false);
    Edit1.SetTextColor(ui::colors::Navy);

    for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1, &Label2, &Edit1, &Label3, &TerrBox, &Label4,
                                                              &Label6, &CategorBox, &Label5, &Button1, &Button2})
        c->SetFont(SansSerif13);
    AnketaBox.SetFont({u"MS Sans Serif", 11});
    YearsBox.SetFont({u"MS Sans Serif", 12});
    KinderGardenLabel.SetFont({u"MS Sans Serif", 11});
    KinderGardenBox.SetFont({u"MS Sans Serif", 11});
    for (ui::ComboBox* box : {&TerrBox, &AnketaBox, &CategorBox, &YearsBox, &KinderGardenBox})
        box->SetTextColor(ui::colors::Navy);

    TerrBox.SetItems(ToList(Territories));
    AnketaBox.SetItems(ToList(AnketaItems));
    CategorBox.SetItems(ToList(CategoryItems));
    KinderGardenBox.SetItems(ToList(KinderGardenItems));

    TerrBox.OnChange = [this] { AnketaBoxChange(); };
    AnketaBox.OnChange = [this] { AnketaBoxChange(); };
    CategorBox.OnChange = [this] { AnketaBoxChange(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    SetTabOrder({&TerrBox, &AnketaBox, &CategorBox, &Button1, &Button2, &YearsBox, &KinderGardenBox});
    // A screen reader names each box by the label beside it.
    using Named = std::pair<ui::Control*, ui::Label*>;
    for (auto [control, label] :
         {Named{&Edit1, &Label2}, Named{&TerrBox, &Label3}, Named{&AnketaBox, &Label4}, Named{&CategorBox, &Label6},
          Named{&YearsBox, &Label5}, Named{&KinderGardenBox, &KinderGardenLabel}}) {
        control->SetAccessibleName(label->Caption());
        label->SetFocusControl(control);
    }
    OnShow = [this] { FormShow(); };
}

// TerrBox is left alone: with questionnaire and category locked, choosing a territory is what
// opens the age list. An index of -1 means nothing is chosen.
void TForm1::FormShow()
{
    Edit1.SetText(ui::ShortDateText(ui::Now()));
    YearsBox.SetItemIndex(-1);
    KinderGardenBox.SetItemIndex(-1);
    KinderGardenBox.SetEnabled(false);
    YearsBox.SetEnabled(false);
    AnketaBox.SetEnabled(false);
    CategorBox.SetEnabled(false);
    AnketaBox.SetItemIndex(EditionAnketaIndex);
    CategorBox.SetItemIndex(EditionCategoryIndex);
}

// Appends items first to last, both included, without a range check: the caller clears the box
// beforehand, and both numbers must be valid positions in AgeItems.
void TForm1::FillYears(int first, int last)
{
    for (int i = first; i <= last; ++i)
        YearsBox.AddItem(std::u16string(AgeItems[static_cast<std::size_t>(i)]));
}

void TForm1::AnketaBoxChange()
{
    const int i = AnketaBox.ItemIndex();
    const int c = CategorBox.ItemIndex();
    if (TerrBox.ItemIndex() >= 0 && i >= 0 && c >= 0 && AgeApplies(i, c)) {
        // The ages on offer depend on the questionnaire code, so the old items must go before
        // FillYears appends the new ones.
        YearsBox.ClearItems();
        YearsBox.SetEnabled(true);
        KinderGardenBox.SetItemIndex(-1);
        KinderGardenBox.SetEnabled(KinderGardenApplies(i));
        // Four ages are offered: a first item of 4 gives items 4 to 7 of AgeItems, which the box
        // itself numbers 0 to 3.
        const int first = FirstAgeItem(QuestionnaireCode(i, c));
        FillYears(first, first + 3);
        return;
    }
    YearsBox.SetItemIndex(-1);
    KinderGardenBox.SetItemIndex(-1);
    YearsBox.SetEnabled(false);
    KinderGardenBox.SetEnabled(false);
}

void TForm1::Button1Click()
{
    const int i = AnketaBox.ItemIndex();
    const int c = CategorBox.ItemIndex();
    bool complete = TerrBox.ItemIndex() >= 0 && i >= 0 && c >= 0;
    // Age is demanded only where it applies, and kindergarten only where that applies too, so a
    // box kept disabled for this questionnaire does not hold up the start.
    if (complete && AgeApplies(i, c)) {
        complete = YearsBox.ItemIndex() >= 0;
        if (complete && KinderGardenApplies(i))
            complete = KinderGardenBox.ItemIndex() >= 0;
    }
    if (!complete) {
        ui::MessageBox(*this, IncompleteMessage, ui::ApplicationTitle(), ui::Buttons::Ok);
        return;
    }
    // The check above has ruled out -1, which this cast would turn into 255.
    TerritoryIndex = static_cast<unsigned char>(TerrBox.ItemIndex());
    AnketaCode = static_cast<unsigned char>(QuestionnaireCode(i, c));
    // YearsBox gives a position among its own four items, not in AgeItems. Where age does not
    // apply, both boxes stand at -1 and AgeCodeFor receives that.
    AgeCode = static_cast<unsigned char>(AgeCodeFor(AnketaCode, YearsBox.ItemIndex(), KinderGardenBox.ItemIndex()));

    const ui::DateTime today = ui::Now();
    // A new list drops the lines of an earlier turn. The four header lines go in a fixed order:
    // date, questionnaire, age, territory.
    ResultLines = std::make_unique<std::vector<std::u16string>>();
    ResultLines->push_back(HeaderDate(today.Year, today.Month, today.Day));
    ResultLines->push_back(Decimal(AnketaCode));
    ResultLines->push_back(Decimal(AgeCode));
    // Counted from one: the first territory, index 0, is written as 1.
    ResultLines->push_back(Decimal(TerritoryIndex + 1));

    if (AnketaCode == 15 || AnketaCode == 21 || AnketaCode == 24)
        return;
    // InfoForm and AnswersForm may still be waiting for idle time, and both are used just below.
    FinishForms();
    TurnBegins();
    InfoForm->ShowModal();
    // The drop is checked once the introduction has closed, so a turn dropped there skips the
    // questionnaire. Only a questionnaire closed with Ok counts as saved.
    if (!TurnDropped() && AnswersForm->ShowModal() == ui::ModalResult::Ok)
        TurnSaved();
    // The territory and the filled age list stay as they are for the next respondent.
    YearsBox.SetItemIndex(-1);
    KinderGardenBox.SetItemIndex(-1);
}

void TForm1::Button2Click()
{
    if (ExitAllowed())
        Close();
}
