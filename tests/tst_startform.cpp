// The start form, one respondent's turn through the introduction and the questionnaire form, and the
// introduction texts.
#include "support/ModalHelper.h"
#include "support/Program.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include <map>

using namespace Qt::StringLiterals;
using testing::ContrastRatio;
using testing::PickItem;
using testing::Q;
using testing::ResultLineTexts;
using testing::Widget;
namespace texts = testing::texts;

namespace {

// Read by Qt when the application starts: this user's short date ("M/d/yy") is unlike the fixed
// "dd.mm.yyyy" of the result header.
const bool UsLocale = qputenv("LC_ALL", "en_US.UTF-8");

// The position of a text is the item index used throughout: Codes and Ages are indexed by the same
// number, so the three lists must keep one order. Index 3, for example, is the 6th year, with
// codes 28 to 30.
const QStringList AnketaTexts{u"Социальный опыт ДОУ"_s,
                              u"Социальный опыт 1 класс"_s,
                              u"Социальный опыт 4 класс"_s,
                              u"Социальный опыт 6 класс"_s,
                              u"Социальный опыт 9 класс"_s,
                              u"Социальный опыт 11 класс"_s,
                              u"Удовлетворенность дополнительным образованием"_s,
                              u"Удовлетворенность дошкольным образованием"_s,
                              u"Удовлетворенность общим образованием"_s};
// The order gives the second index of Codes: 0 parent, 1 teacher, 2 pupil.
const QStringList CategoryTexts{u"Родитель"_s, u"Педагог"_s, u"Обучающийся"_s};

// The questionnaire code by questionnaire item and category.
constexpr int Codes[9][3] = {{19, 20, 21}, {22, 23, 24}, {25, 26, 27}, {28, 29, 30}, {31, 32, 33},
                             {34, 35, 36}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};

// The age items offered for each questionnaire item to parents and pupils.
const QStringList Ages[9] = {
    {},
    {u"6 лет"_s, u"7 лет"_s, u"8 лет"_s, u"другой возраст"_s},
    {u"9 лет"_s, u"10 лет"_s, u"11 лет"_s, u"другой возраст"_s},
    {u"11 лет"_s, u"12 лет"_s, u"13 лет"_s, u"другой возраст"_s},
    {u"14 лет"_s, u"15 лет"_s, u"16 лет"_s, u"другой возраст"_s},
    {u"16 лет"_s, u"17 лет"_s, u"18 лет"_s, u"другой возраст"_s},
    {},
    {},
    {},
};

// The introductions as reviewed, read from tests/data/introductions.txt: the paragraphs by number, and for each
// questionnaire code the paragraph numbers of its lines (0 for an empty line).
struct Introductions {
    // Keyed by the number that the second section of the file refers to; 0 must stay unused here
    // because it stands for an empty line.
    std::map<int, QString> paragraphs;
    // One entry per questionnaire code, in display order. A code without an introduction has no
    // entry.
    std::map<int, QList<int>> linesOf;
};

// Parses the file line by line, with the last bracketed heading deciding how a line is read. A
// file that can't be opened gives an empty result, which initTestCase() turns into a failure,
// since this runs before any test could report one.
Introductions ReadIntroductions()
{
    Introductions read;
    QFile file(QStringLiteral(ANKETA_TEST_DATA "/introductions.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return read;
    QString section;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Blank lines and # lines are dropped before the section is looked at, so they may stand
        // anywhere. An empty line of an introduction must therefore be written as E in its list of
        // numbers.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            section = line;
            continue;
        }
        // The key ends at the first tab. The value is everything after it, further tabs included,
        // so a paragraph may contain tabs.
        const QString key = line.section(u'\t', 0, 0);
        const QString value = line.section(u'\t', 1);
        // Any heading other than [paragraphs] makes the following lines count as code lists, and
        // so does having no heading at all.
        if (section == u"[paragraphs]"_s) {
            read.paragraphs[key.toInt()] = value;
            continue;
        }
        QList<int> lines;
        // E becomes 0, the mark for an empty line. toInt() also gives 0 for text that isn't a
        // number, so a typing error in the list reads as an empty line.
        for (const QString& p : value.split(u", "_s))
            lines << (p == u"E"_s ? 0 : p.toInt());
        // One line can serve several codes: a key of "10, 11" stores the same list under 10 and
        // under 11. A code that appears again later replaces its earlier list.
        for (const QString& code : key.split(u", "_s))
            read.linesOf[code.toInt()] = lines;
    }
    return read;
}

// Filled during static initialisation, before main() runs, so that the _data functions can build
// their rows from it.
const Introductions Reviewed = ReadIntroductions();

// Turns the paragraph numbers of a code into text. An unknown code gives an empty list, while a
// number that has no paragraph makes at() throw, so a gap in the file can't pass unnoticed.
QStringList ExpectedIntroduction(int code)
{
    QStringList lines;
    if (auto it = Reviewed.linesOf.find(code); it != Reviewed.linesOf.end())
        for (int p : it->second)
            lines << (p == 0 ? QString() : Reviewed.paragraphs.at(p));
    return lines;
}

// Reads the items from the Qt widget behind the box, so the tests compare what is displayed.
QStringList Items(const ui::ComboBox& box)
{
    auto* w = Widget<QComboBox>(box);
    QStringList items;
    for (int i = 0; i < w->count(); ++i)
        items << w->itemText(i);
    return items;
}
// -1 means that nothing is chosen.
int Index(const ui::ComboBox& box) { return Widget<QComboBox>(box)->currentIndex(); }
bool IsEnabled(const ui::Control& control) { return Widget(control)->isEnabled(); }

// The memo's lines as the text box holds them; none when it is empty.
QStringList MemoLines(const ui::Memo& memo)
{
    QTextDocument* document = Widget<QTextEdit>(memo)->document();
    QStringList lines;
    // An empty QTextDocument still has one block. Without this check an empty memo would give a
    // list with one empty string and never equal the empty list expected for a code without an
    // introduction.
    if (document->isEmpty())
        return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// Everything a person can see or choose on the start form.
struct Profile {
    // The five selected indexes, each -1 when nothing is chosen.
    int territory, anketa, category, years, kinderGarden;
    // The items on offer in the age list, so that a refill shows up even when the selection stays
    // the same.
    QStringList ages;
    bool yearsEnabled, kinderGardenEnabled;
    // The defaulted comparison covers every member, so a field added here takes part in all
    // Snapshot() comparisons.
    bool operator==(const Profile&) const = default;
};
// Taken before and after a button press to show what the press changed on the form.
Profile Snapshot()
{
    // The values are matched to the fields by position. Exchanging two of the indexes would still
    // compile, so keep this order equal to that of Profile.
    return {Index(Form1->TerrBox),      Index(Form1->AnketaBox),          Index(Form1->CategorBox),
            Index(Form1->YearsBox),     Index(Form1->KinderGardenBox),    Items(Form1->YearsBox),
            IsEnabled(Form1->YearsBox), IsEnabled(Form1->KinderGardenBox)};
}

// Sets the locked boxes from code, then makes the respondent's choices: a territory (its pick runs the
// change rule), the age item and the kindergarten answer (-1: left unchosen).
void Choose(int anketa, int category, int territory, int years = -1, int kinderGarden = -1)
{
    // Questionnaire and category must be set before the territory is picked, because that pick
    // runs the rule which decides from them whether age and kindergarten are enabled and which
    // ages are offered. With territory -1 no pick is made here.
    Form1->AnketaBox.SetItemIndex(anketa);
    Form1->CategorBox.SetItemIndex(category);
    if (territory >= 0)
        PickItem(Form1->TerrBox, territory);
    if (years >= 0) {
        // A failed QVERIFY returns from Choose() but not from the test that called it. The test is
        // marked as failed and its remaining lines still run.
        QVERIFY(IsEnabled(Form1->YearsBox));
        PickItem(Form1->YearsBox, years);
    }
    if (kinderGarden >= 0) {
        QVERIFY(IsEnabled(Form1->KinderGardenBox));
        PickItem(Form1->KinderGardenBox, kinderGarden);
    }
}

// The five columns of a table row that fills the start form as Choose() does.
struct Choice {
    // Declared in the order of the arguments of Choose() and of the columns, because RowChoice()
    // fills it by position.
    int anketa, category, territory, years, kinderGarden;
};
// Call this first in a _data function and add the further columns after it. The values of a row
// must then be streamed in the same order: the five choices, then the extras.
void AddChoiceColumns()
{
    QTest::addColumn<int>("anketa");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("territory");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("kinderGarden");
}
// QFETCH looks up the current row by column name, so it works in a helper as long as
// AddChoiceColumns() named the columns.
Choice RowChoice()
{
    QFETCH(int, anketa);
    QFETCH(int, category);
    QFETCH(int, territory);
    QFETCH(int, years);
    QFETCH(int, kinderGarden);
    return {anketa, category, territory, years, kinderGarden};
}
void Choose(const Choice& c) { Choose(c.anketa, c.category, c.territory, c.years, c.kinderGarden); }

// The click returns only after the windows opened by the button have closed. A ModalHelper with
// the answers must therefore exist before this call.
void PressStart() { QTest::mouseClick(Widget<QPushButton>(Form1->Button1), Qt::LeftButton); }

// The format of the first result line, the same in every locale: 5 March 2024 gives "05.03.2024".
// The capital MM matters, since mm would mean minutes.
QString FixedDate(const QDate& date) { return date.toString(u"dd.MM.yyyy"_s); }

// For these three codes the start button fills the result header but opens no window. They are all
// pupil codes: 21, 24 and 15 are Codes[0][2], Codes[1][2] and Codes[7][2].
bool HasQuestionnaire(int code) { return code != 15 && code != 21 && code != 24; }

} // namespace

// The student edition's start form (the test programs run that edition).
class StartFormTest : public testing::ProgramTest {
    Q_OBJECT

private slots:
    // Qt Test calls these slots by name: initTestCase() once at the start, init() and cleanup()
    // around every test row. A slot ending in _data supplies the rows for the slot of the same
    // name.
    void initTestCase();
    void init();
    void cleanup();

    void editionAfterShow();
    void formLayout();
    void lockedBoxesReadable();
    void focusOrder();
    void changeRule_data();
    void changeRule();
    void ageCode_data();
    void ageCode();
    void validation_data();
    void validation();
    void headerLines_data();
    void headerLines();
    void turn_data();
    void turn();
    void secondRespondent();
    void codesWithoutQuestionnaire_data();
    void codesWithoutQuestionnaire();
    void introduction_data();
    void introduction();
    void introductionShownAgain();
    void introductionForm();
    void exitEndsProgram_data();
    void exitEndsProgram();

private:
    // The date just before the form was shown. formLayout() needs it because midnight may pass
    // between the showing and the check.
    QDate shownOn_;
};

// Checks the conditions the other tests rest on. A failure here makes Qt Test skip the rest
// instead of reporting many misleading errors.
void StartFormTest::initTestCase()
{
    ProgramTest::initTestCase();
    QVERIFY(UsLocale);
    // The variable alone proves little: this checks that Qt took the locale up. With another
    // locale the short date could equal the fixed header format, and headerLines() could not tell
    // them apart.
    QCOMPARE(QLocale::system().name(), u"en_US"_s);
    QVERIFY2(!Reviewed.linesOf.empty(), "tests/data/introductions.txt was not read");
}

// Each test starts from the form as the program shows it first: no territory chosen, the age list empty.
void StartFormTest::init()
{
    // The base class goes first. The form is a global shared by all tests, so what an earlier test
    // chose has to be cleared by hand before it is shown.
    ProgramTest::init();
    Form1->TerrBox.SetItemIndex(-1);
    Form1->YearsBox.ClearItems();
    // Read before Show(), so the date the form puts in its field is this one or a later one.
    shownOn_ = QDate::currentDate();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Widget(*Form1)));
}

// Hiding the form lets the next init() go through a real showing again. It happens before the base
// class cleans up.
void StartFormTest::cleanup()
{
    Widget(*Form1)->hide();
    ProgramTest::cleanup();
}

// Checks the state right after showing, then after a first territory, then after a change of
// territory. Items 3 and 2 are the 6th year and the pupil, which makes code 30.
void StartFormTest::editionAfterShow()
{
    QCOMPARE(Index(Form1->AnketaBox), 3);
    QCOMPARE(Index(Form1->CategorBox), 2);
    QVERIFY(!IsEnabled(Form1->AnketaBox));
    QVERIFY(!IsEnabled(Form1->CategorBox));
    QVERIFY(IsEnabled(Form1->TerrBox));
    QCOMPARE(Index(Form1->TerrBox), -1);
    QVERIFY(!IsEnabled(Form1->YearsBox));
    QCOMPARE(Index(Form1->YearsBox), -1);
    QVERIFY(!IsEnabled(Form1->KinderGardenBox));
    QCOMPARE(Index(Form1->KinderGardenBox), -1);

    // The first pick of a territory is what fills and enables the age list. The kindergarten box
    // stays locked because that question belongs to the 1st year.
    PickItem(Form1->TerrBox, 12);
    QVERIFY(IsEnabled(Form1->YearsBox));
    QCOMPARE(Items(Form1->YearsBox), QStringList({u"11 лет"_s, u"12 лет"_s, u"13 лет"_s, u"другой возраст"_s}));
    QCOMPARE(Index(Form1->YearsBox), -1);
    QVERIFY(!IsEnabled(Form1->KinderGardenBox));
    QCOMPARE(Index(Form1->KinderGardenBox), -1);
    // The locked boxes stay locked and keep the edition's items.
    QVERIFY(!IsEnabled(Form1->AnketaBox));
    QVERIFY(!IsEnabled(Form1->CategorBox));
    QCOMPARE(Index(Form1->AnketaBox), 3);
    QCOMPARE(Index(Form1->CategorBox), 2);

    // An age is chosen first so that the next pick has something to clear. Changing the territory
    // drops the selection but offers the same ages again.
    PickItem(Form1->YearsBox, 1);
    QCOMPARE(Widget<QComboBox>(Form1->YearsBox)->currentText(), u"12 лет"_s);
    PickItem(Form1->TerrBox, 30);
    QCOMPARE(Index(Form1->YearsBox), -1);
    QCOMPARE(Items(Form1->YearsBox), QStringList({u"11 лет"_s, u"12 лет"_s, u"13 лет"_s, u"другой возраст"_s}));
    QVERIFY(IsEnabled(Form1->YearsBox));
    QVERIFY(!IsEnabled(Form1->KinderGardenBox));
}

void StartFormTest::formLayout()
{
    QWidget* form = Widget(*Form1);
    QCOMPARE(form->windowTitle(), texts::Title);
    QCOMPARE(form->size(), QSize(481, 354));

    // The texts are compared letter by letter, including the two spaces in the kindergarten label.
    const std::pair<const ui::Label*, QString> labels[] = {
        {&Form1->Label1, u"Пожалуйста, заполните все поля для начала работы"_s},
        {&Form1->Label2, u"Дата"_s},
        {&Form1->Label3, u"Территория"_s},
        {&Form1->Label4, u"Анкета"_s},
        {&Form1->Label6, u"Категория"_s},
        {&Form1->Label5, u"Возраст"_s},
        {&Form1->KinderGardenLabel, u"Ребёнок посещал  д/сад"_s},
    };
    for (const auto& [label, text] : labels) {
        QCOMPARE(Widget<QLabel>(*label)->text(), text);
        QVERIFY(Widget(*label)->isVisible());
    }
    QCOMPARE(Widget<QPushButton>(Form1->Button1)->text(), u"Начать анкетирование"_s);
    QCOMPARE(Widget<QPushButton>(Form1->Button2)->text(), u"Выход"_s);

    auto* edit = Widget<QLineEdit>(Form1->Edit1);
    QVERIFY(edit->isReadOnly());
    // The date can't be typed over and is left out when moving with Tab; focusOrder() relies on
    // the latter.
    QVERIFY(!(edit->focusPolicy() & Qt::TabFocus));
    // Both days are accepted, since the form may have been shown just before midnight and checked
    // just after it.
    QStringList shortDates;
    for (const QDate& date : {shownOn_, QDate::currentDate()})
        shortDates << QLocale::system().toString(date, QLocale::ShortFormat);
    QVERIFY2(shortDates.contains(edit->text()), qPrintable(edit->text()));

    QCOMPARE(Items(Form1->AnketaBox), AnketaTexts);
    QCOMPARE(Items(Form1->CategorBox), CategoryTexts);
    QCOMPARE(Items(Form1->KinderGardenBox), QStringList({u"Да"_s, u"Нет"_s}));
    const QStringList territories = Items(Form1->TerrBox);
    // The index of a territory goes into the result increased by one, so the number of items and
    // their order matter. Items 0 to 33 end in one of two suffixes, the last six in neither.
    QCOMPARE(territories.size(), 40);
    for (int i = 0; i < 34; ++i)
        QVERIFY2(territories[i].endsWith(u" г."_s) || territories[i].endsWith(u" р-н"_s), qPrintable(territories[i]));
    for (int i = 34; i < 40; ++i)
        QVERIFY2(!territories[i].endsWith(u" г."_s) && !territories[i].endsWith(u" р-н"_s), qPrintable(territories[i]));
    for (ui::ComboBox* box :
         {&Form1->TerrBox, &Form1->AnketaBox, &Form1->CategorBox, &Form1->YearsBox, &Form1->KinderGardenBox})
        QVERIFY(!Widget<QComboBox>(*box)->isEditable());
    QVERIFY(Form1->Image1.HasPicture());
}

// The edition's boxes are locked and look it (grey, not navy), yet the respondent reads them to check the edition:
// their text stands out from their face by 4.5:1 and their border from the form around them by 3:1.
void StartFormTest::lockedBoxesReadable()
{
    // Judges the pixels as drawn, so style sheets and palettes are both covered. Widget
    // coordinates are used as pixel coordinates, which holds at a device pixel ratio of 1.
    const QImage form = Widget(*Form1)->grab().toImage();
    for (ui::ComboBox* box : {&Form1->AnketaBox, &Form1->CategorBox}) {
        QWidget* w = Widget(*box);
        // The box's rectangle in the form's coordinates, because the picture is of the whole form.
        const QRect r(w->mapTo(Widget(*Form1), QPoint(0, 0)), w->size());
        const QString name = w->objectName();
        // The face is the commonest colour inside the frame, the text the one farthest from it; the arrow's part
        // at the right is left out.
        std::map<QRgb, int> counts;
        // Starts three pixels inside the frame so that border colours don't count as face or text.
        for (int y = r.top() + 3; y < r.bottom() - 2; ++y)
            for (int x = r.left() + 3; x < r.right() - 24; ++x)
                ++counts[form.pixel(x, y)];
        const QRgb face = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
        // 1 is the ratio of a colour with itself, so a box without visible text stays at 1 and
        // fails the 4.5 limit.
        double text = 1;
        int navy = 0;
        for (const auto& [colour, count] : counts) {
            text = std::max(text, ContrastRatio(colour, face));
            const QColor c(colour);
            // Counts colours, not pixels, that are clearly blue with little red and green: (0, 0,
            // 128) counts, a grey such as (109, 109, 109) does not. A single such colour fails the
            // box.
            navy += c.blue() >= 90 && c.red() <= 60 && c.green() <= 60;
        }
        QVERIFY2(navy == 0, qPrintable(name + u" shows navy text while locked"_s));
        QVERIFY2(text >= 4.5, qPrintable(name + u": text %1:1"_s.arg(text)));
        // The border: on each side, the best step from the form's colour just outside to the box's edge.
        const QPoint middle = r.center();
        // Each pair is a starting point two pixels outside the middle of a side and the direction
        // into the box. QRect's right() and bottom() are the last pixels inside, so +2 there
        // matches -2 at the left and top.
        const std::pair<QPoint, QPoint> sides[] = {
            {{middle.x(), r.top() - 2}, {0, 1}},
            {{middle.x(), r.bottom() + 2}, {0, -1}},
            {{r.left() - 2, middle.y()}, {1, 0}},
            {{r.right() + 2, middle.y()}, {-1, 0}},
        };
        for (const auto& [outside, inward] : sides) {
            double border = 1;
            // Step 2 lands on the outermost pixel of the box and step 4 two pixels further in. The
            // border may thus be drawn on any of these three pixels.
            for (int step = 2; step <= 4; ++step)
                border = std::max(border, ContrastRatio(form.pixel(outside), form.pixel(outside + inward * step)));
            // Tested per side, so a box with one faint edge fails even if the other three are
            // clear.
            QVERIFY2(border >= 3,
                     qPrintable(name + u": border %1:1 at %2,%3"_s.arg(border).arg(outside.x()).arg(outside.y())));
        }
    }
}

// Tests the order twice: first as the widgets are linked, whether enabled or not, then with real
// Tab presses, where disabled boxes are passed over.
void StartFormTest::focusOrder()
{
    const QList<QWidget*> order{Widget(Form1->TerrBox),        Widget(Form1->AnketaBox), Widget(Form1->CategorBox),
                                Widget(Form1->Button1),        Widget(Form1->Button2),   Widget(Form1->YearsBox),
                                Widget(Form1->KinderGardenBox)};
    QList<QWidget*> chain;
    QWidget* w = order.front();
    // The focus chain is a ring, so the walk normally ends on coming back to the first widget. The
    // limit stops it if the ring no longer leads there.
    for (int step = 0; step < 1000; ++step) {
        // The chain also holds labels and inner widgets. Those are ignored, so just the relative
        // order of the listed ones is compared.
        if (order.contains(w))
            chain << w;
        w = w->nextInFocusChain();
        if (w == order.front())
            break;
    }
    QCOMPARE(chain, order);

    // With a territory chosen in the edition only the enabled ones take the focus, the date never.
    PickItem(Form1->TerrBox, 0);
    QWidget* form = Widget(*Form1);
    form->activateWindow();
    // Key presses reach a focus widget only in an active window, so the activation has to be
    // complete before Tab is sent.
    QVERIFY(QTest::qWaitForWindowActive(form));
    // The offscreen platform keeps a window shown again active without telling the widgets.
    if (!form->isActiveWindow())
        QApplication::setActiveWindow(form);
    QVERIFY(form->isActiveWindow());
    Widget(Form1->TerrBox)->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), Widget(Form1->TerrBox));
    // The locked questionnaire and category boxes and the kindergarten box are skipped. The last
    // step returns to the territory, which shows that the order closes into a ring.
    for (QWidget* next :
         {Widget(Form1->Button1), Widget(Form1->Button2), Widget(Form1->YearsBox), Widget(Form1->TerrBox)}) {
        // The key goes to whichever widget has the focus at that moment, so every step starts from
        // the result of the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// Builds a row for each of the 27 pairs of questionnaire and category.
void StartFormTest::changeRule_data()
{
    QTest::addColumn<int>("anketa");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("ages"); // none where the age does not apply
    QTest::addColumn<bool>("kinderGarden");
    for (int i = 0; i < 9; ++i)
        for (int c = 0; c < 3; ++c) {
            const QString tag = u"%1: %2, %3"_s.arg(Codes[i][c]).arg(AnketaTexts[i], CategoryTexts[c]);
            // A teacher (c == 1) gets no ages whatever the item, and the kindergarten question
            // applies to item 1 for the other two categories. For i = 1 and c = 2 the row is code
            // 24, the ages from 6 to 8 with "другой возраст", and true.
            QTest::newRow(qPrintable(tag))
                << i << c << Codes[i][c] << (c == 1 ? QStringList() : Ages[i]) << (i == 1 && c != 1);
        }
}

// Runs the rule from a state where both dependent boxes are filled, so that leftovers from the
// earlier choice would be seen. It then presses the start button to check the code that results.
void StartFormTest::changeRule()
{
    QFETCH(int, anketa);
    QFETCH(int, category);
    QFETCH(int, code);
    QFETCH(QStringList, ages);
    QFETCH(bool, kinderGarden);

    // From a 1st-year parent with age and kindergarten chosen.
    Choose(1, 0, 4, 2, 1);
    // The 1st year's ages. Rows to which the age does not apply must still show this list,
    // although the box is disabled.
    const QStringList before = Items(Form1->YearsBox);

    // Picks a territory other than the first one and leaves age and kindergarten out, so what the
    // boxes show next comes from the rule.
    Choose(anketa, category, 7);
    QCOMPARE(IsEnabled(Form1->YearsBox), !ages.isEmpty());
    QCOMPARE(Index(Form1->YearsBox), -1);
    // Where the age does not apply the list is left as it was.
    QCOMPARE(Items(Form1->YearsBox), ages.isEmpty() ? before : ages);
    QCOMPARE(IsEnabled(Form1->KinderGardenBox), kinderGarden);
    QCOMPARE(Index(Form1->KinderGardenBox), -1);
    QCOMPARE(Items(Form1->KinderGardenBox), QStringList({u"Да"_s, u"Нет"_s}));
    QCOMPARE(Index(Form1->TerrBox), 7);

    // Completes the form, since the start button refuses one with an enabled but unanswered box.
    if (!ages.isEmpty())
        PickItem(Form1->YearsBox, 0);
    if (kinderGarden)
        PickItem(Form1->KinderGardenBox, 0);
    ModalHelper helper;
    // One closing for the introduction and one for the questionnaire. With codes 15, 21 and 24
    // neither is used, so AllAnswered() is not checked here.
    helper.ThenClose().ThenClose();
    PressStart();
    QCOMPARE(int(AnketaCode), code);
    QCOMPARE(ResultLineTexts().value(1), QString::number(code));
    // 1 is the code for "age does not apply"; the real ages start at 2.
    if (ages.isEmpty())
        QCOMPARE(int(AgeCode), 1);
    QCOMPARE(helper.Seen().size(), HasQuestionnaire(code) ? 2u : 0u);
    QCOMPARE(helper.Unexpected(), 0);
}

void StartFormTest::ageCode_data()
{
    QTest::addColumn<int>("anketa");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("kinderGarden");
    QTest::addColumn<QString>("age");
    QTest::addColumn<int>("ageCode");

    // Four ages of one questionnaire that have consecutive codes. kinderGarden is -1 where the
    // question isn't asked.
    struct Group {
        int anketa;
        int kinderGarden;
        int codes[4]; // by age item
    };
    // The 1st year takes two groups because the kindergarten answer counts as well: 8 лет is 4
    // with Да and 8 with Нет. From item 2 on each year adds four, so item 5 with its last age
    // gives 22 + 3 = 25.
    const Group groups[] = {
        {1, 0, {2, 3, 4, 5}},      {1, 1, {6, 7, 8, 9}},      {2, -1, {10, 11, 12, 13}},
        {3, -1, {14, 15, 16, 17}}, {4, -1, {18, 19, 20, 21}}, {5, -1, {22, 23, 24, 25}},
    };
    // Parents and pupils share the age codes. Teachers are left out because they aren't asked for
    // an age.
    for (const Group& g : groups)
        for (int c : {0, 2})
            for (int y = 0; y < 4; ++y) {
                QString tag = u"%1, %2, %3"_s.arg(AnketaTexts[g.anketa], CategoryTexts[c], Ages[g.anketa][y]);
                if (g.kinderGarden >= 0)
                    tag += g.kinderGarden == 0 ? u", д/сад Да"_s : u", д/сад Нет"_s;
                QTest::newRow(qPrintable(tag))
                    << g.anketa << c << y << g.kinderGarden << Ages[g.anketa][y] << g.codes[y];
            }
}

void StartFormTest::ageCode()
{
    QFETCH(int, anketa);
    QFETCH(int, category);
    QFETCH(int, years);
    QFETCH(int, kinderGarden);
    QFETCH(QString, age);
    QFETCH(int, ageCode);

    Choose(anketa, category, 0, years, kinderGarden);
    QCOMPARE(Widget<QComboBox>(Form1->YearsBox)->currentText(), age);
    ModalHelper helper;
    helper.ThenClose().ThenClose();
    PressStart();
    // An empty list is fine, since code 24 opens no window. What must not come up is the message
    // about missing answers, because then the age code below would be one left from earlier.
    QVERIFY(helper.Seen().empty() || helper.Seen().front().text != texts::Incomplete);
    QCOMPARE(int(AgeCode), ageCode);
    QCOMPARE(ResultLineTexts().value(2), QString::number(ageCode));
}

// The rows with false each lack at least one answer the form needs; those with true lack only
// answers that don't apply. -1 means left unchosen, and 39 is the last territory.
void StartFormTest::validation_data()
{
    AddChoiceColumns();
    QTest::addColumn<bool>("complete");

    QTest::newRow("no territory") << 3 << 2 << -1 << -1 << -1 << false;
    QTest::newRow("no territory, teacher") << 3 << 1 << -1 << -1 << -1 << false;
    QTest::newRow("no territory, satisfaction") << 8 << 0 << -1 << -1 << -1 << false;
    QTest::newRow("no questionnaire item") << -1 << 2 << 0 << -1 << -1 << false;
    QTest::newRow("no category") << 3 << -1 << 0 << -1 << -1 << false;
    QTest::newRow("student edition, no age") << 3 << 2 << 0 << -1 << -1 << false;
    QTest::newRow("parent edition, no age") << 3 << 0 << 39 << -1 << -1 << false;
    QTest::newRow("4th year pupil, no age") << 2 << 2 << 5 << -1 << -1 << false;
    QTest::newRow("11th year parent, no age") << 5 << 0 << 5 << -1 << -1 << false;
    // With the 1st year both answers are required, so this row and the next leave out one at a
    // time.
    QTest::newRow("1st year parent, age without kindergarten") << 1 << 0 << 0 << 3 << -1 << false;
    QTest::newRow("1st year parent, kindergarten without age") << 1 << 0 << 0 << -1 << 1 << false;
    QTest::newRow("code 24, age without kindergarten") << 1 << 2 << 0 << 2 << -1 << false;
    QTest::newRow("code 24, kindergarten without age") << 1 << 2 << 0 << -1 << 0 << false;
    QTest::newRow("code 24, neither") << 1 << 2 << 0 << -1 << -1 << false;

    QTest::newRow("code 24, age and kindergarten") << 1 << 2 << 0 << 0 << 0 << true;
    // A teacher needs no age, although the same questionnaire demands one from a parent or pupil.
    QTest::newRow("teacher, 6th year, no age") << 3 << 1 << 0 << -1 << -1 << true;
    QTest::newRow("teacher, 1st year, no age") << 1 << 1 << 39 << -1 << -1 << true;
    QTest::newRow("preschool parent, no age") << 0 << 0 << 1 << -1 << -1 << true;
    QTest::newRow("preschool pupil, no age") << 0 << 2 << 1 << -1 << -1 << true;
    QTest::newRow("satisfaction with general education, parent") << 8 << 0 << 2 << -1 << -1 << true;
    QTest::newRow("satisfaction with additional education, pupil") << 6 << 2 << 2 << -1 << -1 << true;
    QTest::newRow("student edition, 13 лет") << 3 << 2 << 2 << 2 << -1 << true;
}

// A refused start must leave the globals, the result list and the form untouched; an accepted one
// must replace all the old values.
void StartFormTest::validation()
{
    const Choice choice = RowChoice();
    QFETCH(bool, complete);

    Choose(choice);
    // Marks that no real choice produces: codes run from 10 to 36, age codes from 1 to 25 and
    // territory indexes from 0 to 39. They are set after Choose(), so any change found later comes
    // from the button press.
    AnketaCode = 99;
    AgeCode = 77;
    TerritoryIndex = 55;
    ResultLines = std::make_unique<std::vector<std::u16string>>(std::vector<std::u16string>{u"прежний список"});
    // The address is kept besides the contents, so that a new list with equal text would be
    // noticed too.
    const auto* previous = ResultLines.get();
    const Profile before = Snapshot();

    ModalHelper helper;
    // An incomplete form is expected to show one message, answered with its button; a complete one
    // leads on to the introduction and the questionnaire.
    if (complete)
        helper.ThenClose().ThenClose();
    else
        helper.Then(texts::Ok);
    PressStart();

    const bool messageShown = !helper.Seen().empty() && helper.Seen().front().text == texts::Incomplete;
    QCOMPARE(messageShown, !complete);
    // The first branch proves that nothing was written, the second that every mark has been
    // overwritten.
    if (!complete) {
        QCOMPARE(helper.Seen().size(), 1u);
        QVERIFY(helper.AllAnswered());
        QCOMPARE(ResultLines.get(), previous);
        QCOMPARE(ResultLineTexts(), QStringList{u"прежний список"_s});
        QCOMPARE(int(AnketaCode), 99);
        QCOMPARE(int(AgeCode), 77);
        QCOMPARE(int(TerritoryIndex), 55);
        QVERIFY(Snapshot() == before);
    } else {
        QCOMPARE(int(AnketaCode), Codes[choice.anketa][choice.category]);
        QCOMPARE(ResultLineTexts().value(1), QString::number(AnketaCode));
        QVERIFY(!ResultLineTexts().contains(u"прежний список"_s));
        QCOMPARE(int(TerritoryIndex), choice.territory);
        // For a complete form with code 24 the result is written as well, but no window may have
        // opened.
        QCOMPARE(helper.Seen().size(), HasQuestionnaire(AnketaCode) ? 2u : 0u);
    }
    QCOMPARE(helper.Unexpected(), 0);
}

// The numbers are questionnaire code, age code and territory index plus one.
void StartFormTest::headerLines_data()
{
    AddChoiceColumns();
    QTest::addColumn<QStringList>("numbers"); // positions 1 to 3

    // Item 3 with category 2 is code 30, the second age of the 6th year is 14 + 1 = 15, and
    // territory index 0 is written as 1.
    QTest::newRow("student edition, first territory, 12 лет") << 3 << 2 << 0 << 1 << -1 << QStringList{"30", "15", "1"};
    QTest::newRow("parent edition, last territory, 12 лет") << 3 << 0 << 39 << 1 << -1 << QStringList{"28", "15", "40"};
    QTest::newRow("code 24, last territory, Нет, другой возраст")
        << 1 << 2 << 39 << 3 << 1 << QStringList{"24", "9", "40"};
    QTest::newRow("1st year parent, Да, 6 лет") << 1 << 0 << 0 << 0 << 0 << QStringList{"22", "2", "1"};
    QTest::newRow("9th year teacher, 10th territory") << 4 << 1 << 9 << -1 << -1 << QStringList{"32", "1", "10"};
    QTest::newRow("satisfaction, pupil, first territory") << 8 << 2 << 0 << -1 << -1 << QStringList{"18", "1", "1"};
    QTest::newRow("satisfaction, parent, first territory") << 6 << 0 << 0 << -1 << -1 << QStringList{"10", "1", "1"};
    QTest::newRow("11th year pupil, 18 лет, last territory")
        << 5 << 2 << 39 << 2 << -1 << QStringList{"36", "24", "40"};
}

// Checks the four lines that open a result: the date, then the three numbers.
void StartFormTest::headerLines()
{
    const Choice choice = RowChoice();
    QFETCH(QStringList, numbers);

    Choose(choice);
    ModalHelper helper;
    helper.ThenClose().ThenClose();
    // The day is read on both sides of the press, so a run across midnight still finds a matching
    // date.
    const QDate before = QDate::currentDate();
    PressStart();
    const QDate after = QDate::currentDate();

    const QStringList lines = ResultLineTexts();
    QVERIFY(lines.size() >= 4);
    QVERIFY2(lines[0] == FixedDate(before) || lines[0] == FixedDate(after), qPrintable(lines[0]));
    QVERIFY(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d{4}$"_s).match(lines[0]).hasMatch());
    // The date field of the form follows the user's locale, the result header must not. This
    // catches the field's text being copied into the result.
    QVERIFY(lines[0] != Widget<QLineEdit>(Form1->Edit1)->text());
    QCOMPARE(lines.mid(1, 3), numbers);
    QCOMPARE(int(TerritoryIndex), choice.territory);
    // Without a questionnaire the header is the entire result. With one, further lines may follow,
    // so the length is checked only here.
    if (!HasQuestionnaire(numbers[0].toInt()))
        QCOMPARE(lines.size(), 4);
}

// Covers both ways of leaving the introduction and both ways of leaving the questionnaire, with
// and without age and kindergarten answers.
void StartFormTest::turn_data()
{
    QTest::addColumn<int>("anketa");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("kinderGarden");
    QTest::addColumn<bool>("introductionByOk");
    QTest::addColumn<bool>("questionnaireByExit");

    QTest::newRow("student edition, ОК, close box") << 3 << 2 << 1 << -1 << true << false;
    QTest::newRow("student edition, close box, Выход") << 3 << 2 << 3 << -1 << false << true;
    QTest::newRow("1st year parent, ОК, Выход") << 1 << 0 << 1 << 0 << true << true;
    QTest::newRow("1st year parent, close box, close box") << 1 << 0 << 2 << 1 << false << false;
    QTest::newRow("9th year teacher, ОК, close box") << 4 << 1 << -1 << -1 << true << false;
}

// Follows a respondent who passes the introduction and then leaves the questionnaire, and checks
// the windows shown, their order and the form afterwards.
void StartFormTest::turn()
{
    QFETCH(int, anketa);
    QFETCH(int, category);
    QFETCH(int, years);
    QFETCH(int, kinderGarden);
    QFETCH(bool, introductionByOk);
    QFETCH(bool, questionnaireByExit);

    // The test works in a temporary current folder, so that a file written there for an abandoned
    // questionnaire would be found below.
    testing::TempCurrentFolder folder;
    Choose(anketa, category, 17, years, kinderGarden);
    const Profile before = Snapshot();
    const int code = Codes[anketa][category];

    QStringList introduction;
    bool introductionIsModal = false;
    // The text and the modal state have to be read while the introduction is open. The helper
    // calls this from within PressStart(), so the captured locals are still alive.
    auto readIntroduction = [&](QWidget*) {
        introduction = MemoLines(InfoForm->InfoMemo);
        introductionIsModal = QApplication::activeModalWidget() == Widget(*InfoForm);
    };
    ModalHelper helper;
    if (introductionByOk)
        helper.Then(texts::Ok, readIntroduction);
    else
        helper.ThenClose(readIntroduction);
    bool closedByExit = false;
    QString exitQuestion;
    if (questionnaireByExit) {
        // The question of the exit button opens inside the questionnaire's own modal loop.
        helper.ThenClose([&](QWidget* questionnaire) {
            // A second helper is needed because the question opens while the outer one is still
            // busy with the questionnaire. It must exist before the click, which doesn't return
            // until the question is answered.
            ModalHelper confirm;
            confirm.Then(texts::Ok);
            testing::ClickButton(AnswersForm->ExitBut);
            // Read straight after the click, before the outer helper closes the window itself;
            // otherwise an exit button without effect would go unnoticed.
            closedByExit = !questionnaire->isVisible();
            exitQuestion = confirm.Seen().empty() ? QString() : confirm.Seen().front().text;
        });
    } else {
        helper.ThenClose();
    }
    PressStart();

    QVERIFY(helper.AllAnswered());
    QCOMPARE(helper.Unexpected(), 0);
    // Exactly two windows, introduction first. The question from the exit button is seen by the
    // inner helper and isn't counted here.
    QCOMPARE(helper.Seen().size(), 2u);
    QCOMPARE(helper.Seen()[0].name, u"InfoForm"_s);
    QCOMPARE(helper.Seen()[0].caption, u"Введение"_s);
    QCOMPARE(helper.Seen()[1].name, u"AnswersForm"_s);
    QVERIFY(introductionIsModal);
    QCOMPARE(introduction, ExpectedIntroduction(code));
    QVERIFY(!Widget(*InfoForm)->isVisible());
    QVERIFY(!Widget(*AnswersForm)->isVisible());
    QCOMPARE(ResultLineTexts().value(1), QString::number(code));
    // Leaving the questionnaire early must not leave a result file behind.
    QVERIFY(folder.Files().empty());
    if (questionnaireByExit) {
        QVERIFY(closedByExit);
        QCOMPARE(exitQuestion, texts::ExitWarning);
    }

    // Back on the start form only the age and kindergarten selections are cleared.
    Profile expected = before;
    // Everything else has to be as before: territory, list of ages and enabled boxes. The next
    // respondent of the same group then needs to choose just the age and, where asked, the
    // kindergarten answer.
    expected.years = -1;
    expected.kinderGarden = -1;
    QVERIFY(Snapshot() == expected);
    QVERIFY(Widget(*Form1)->isVisible());
}

// Two turns in a row without touching the territory again. The second must start a new result and
// not continue the first.
void StartFormTest::secondRespondent()
{
    Choose(3, 2, 5, 1);
    {
        // The block ends the first helper's life before the second turn sets up its own.
        ModalHelper helper;
        helper.ThenClose().ThenClose();
        PressStart();
        QCOMPARE(helper.Seen().size(), 2u);
    }
    QCOMPARE(ResultLineTexts().mid(1, 3), QStringList({"30", "15", "6"}));
    // Stands for an answer of the first respondent, so that a list which is carried over can be
    // recognised.
    ResultLines->push_back(u"ответ первого респондента");

    // Only the age was cleared after the first turn, so this one pick completes the form. The
    // third age gives 14 + 2 = 16 in place of 15.
    PickItem(Form1->YearsBox, 2);
    ModalHelper helper;
    helper.Then(texts::Ok).ThenClose();
    PressStart();
    QCOMPARE(helper.Seen().size(), 2u);
    QCOMPARE(helper.Seen()[0].name, u"InfoForm"_s);
    QCOMPARE(helper.Seen()[1].name, u"AnswersForm"_s);
    const QStringList lines = ResultLineTexts();
    QCOMPARE(lines.mid(1, 3), QStringList({"30", "16", "6"}));
    QVERIFY(!lines.contains(u"ответ первого респондента"_s));
}

// The rows reach codes 15, 21 and 24. In the first of the 24 rows, Да with the second age gives 2
// + 1 = 3, and territory index 39 is written as 40.
void StartFormTest::codesWithoutQuestionnaire_data()
{
    AddChoiceColumns();
    QTest::addColumn<QStringList>("numbers");

    QTest::newRow("15: preschool satisfaction, pupil") << 7 << 2 << 0 << -1 << -1 << QStringList{"15", "1", "1"};
    QTest::newRow("21: preschool social experience, pupil") << 0 << 2 << 20 << -1 << -1 << QStringList{"21", "1", "21"};
    QTest::newRow("24: 1st year pupil, Да, 7 лет") << 1 << 2 << 39 << 1 << 0 << QStringList{"24", "3", "40"};
    QTest::newRow("24: 1st year pupil, Нет, другой возраст") << 1 << 2 << 3 << 3 << 1 << QStringList{"24", "9", "4"};
}

void StartFormTest::codesWithoutQuestionnaire()
{
    QFETCH(QStringList, numbers);

    Choose(RowChoice());
    const Profile before = Snapshot();
    // No answers are prepared, because no modal window may appear.
    ModalHelper helper;
    PressStart();
    QVERIFY(helper.Seen().empty());
    // Unlike after a full turn, the age and kindergarten selections stay as they were.
    QVERIFY(Snapshot() == before);
    const QStringList lines = ResultLineTexts();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.mid(1, 3), numbers);
    // Also finds a window that was shown without being modal, which the helper's list might not
    // contain.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() || w == Widget(*Form1), qPrintable(w->objectName()));
}

// One row for every code from 10 to 36. Codes missing from the reviewed file get an empty list and
// are not left out.
void StartFormTest::introduction_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    for (int code = 10; code <= 36; ++code)
        QTest::addRow("%d", code) << code << ExpectedIntroduction(code);
}

void StartFormTest::introduction()
{
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    // Guards the test data itself: a reviewed introduction has 11 lines, counting the empty ones,
    // and the three codes without a questionnaire have none.
    QCOMPARE(lines.size(), HasQuestionnaire(code) ? 11 : 0);

    // Sets the code directly, so the introduction is tested without the start form and also for
    // codes that never open it from there.
    AnketaCode = static_cast<unsigned char>(code);
    QStringList shown;
    bool centred = true;
    ModalHelper helper;
    helper.Then(texts::Ok, [&](QWidget*) {
        shown = MemoLines(InfoForm->InfoMemo);
        QTextDocument* document = Widget<QTextEdit>(InfoForm->InfoMemo)->document();
        // One line that isn't centred is enough to turn the flag false for good. An empty document
        // has a block too, which is why the flag is ignored when no lines are expected.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            centred = centred && (block.blockFormat().alignment() & Qt::AlignHCenter);
    });
    InfoForm->ShowModal();
    QVERIFY(helper.AllAnswered());
    QCOMPARE(shown, lines);
    QVERIFY(lines.isEmpty() || centred);
    // Closing the window leaves the text in the memo.
    QCOMPARE(MemoLines(InfoForm->InfoMemo), lines);
    // The function that supplies the lines is compared as well, so an error in the texts can be
    // told from one in showing them.
    QStringList fromTable;
    for (auto line : IntroductionLines(code))
        fromTable << QString::fromUtf16(line.data(), qsizetype(line.size()));
    QCOMPARE(fromTable, lines);
}

// The sequence repeats a code, changes it, goes to 15, which has no text, and then to 27. Lines
// added to the old text, or old text left standing for 15, would both show.
void StartFormTest::introductionShownAgain()
{
    // Each showing rebuilds the text of the current code, whatever the memo held.
    for (int code : {30, 30, 28, 10, 10, 15, 27}) {
        AnketaCode = static_cast<unsigned char>(code);
        ModalHelper helper;
        QStringList shown;
        helper.ThenClose([&](QWidget*) { shown = MemoLines(InfoForm->InfoMemo); });
        InfoForm->ShowModal();
        QVERIFY(helper.AllAnswered());
        QCOMPARE(shown, ExpectedIntroduction(code));
    }
}

void StartFormTest::introductionForm()
{
    QWidget* form = Widget(*InfoForm);
    QCOMPARE(form->windowTitle(), u"Введение"_s);
    QCOMPARE(form->size(), QSize(582, 499));
    auto* memo = Widget<QTextEdit>(InfoForm->InfoMemo);
    QVERIFY(memo->isReadOnly());
    QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));
    // The memo fills the whole window and the button lies on top of it, so the stacking order
    // decides whether the button can be seen and pressed.
    QCOMPARE(memo->geometry(), QRect(0, 0, 582, 499));
    auto* button = Widget<QPushButton>(InfoForm->CloseButton);
    QCOMPARE(button->text(), texts::Ok);
    QCOMPARE(button->geometry(), QRect(252, 466, 89, 25));

    AnketaCode = 30;
    ModalHelper helper;
    bool buttonOnTop = false;
    bool closedByButton = false;
    // The button is pressed here so that a button that fails to close the form fails the test; the close
    // box then finds the form closed already.
    helper.ThenClose([&](QWidget* shown) {
        // childAt() gives the topmost child at the button's centre. If the memo were in front, it
        // would be returned instead.
        buttonOnTop = shown->childAt(button->geometry().center()) == button;
        testing::ClickButton(InfoForm->CloseButton);
        closedByButton = !shown->isVisible();
    });
    // The result must be that of the button, although the helper was set to use the close box.
    QCOMPARE(InfoForm->ShowModal(), ui::ModalResult::Ok);
    QVERIFY(buttonOnTop);
    QVERIFY(closedByButton);
}

void StartFormTest::exitEndsProgram_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Выход") << true;
    QTest::newRow("close box") << false;
}

// Runs the real event loop and expects it to end with 0 after either way out. The form is filled
// in first to show that leaving it asks no question even then.
void StartFormTest::exitEndsProgram()
{
    QFETCH(bool, byButton);
    Choose(3, 2, 1, 1);
    // Keeps a failure from hanging the run: after ten seconds the loop ends with 1, and the
    // comparison with 0 fails. As a local object the timer is gone once the test returns.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    // Delayed until the loop is running, because a request to quit made before exec() would have
    // no effect.
    QTimer::singleShot(0, [byButton] {
        if (byButton)
            testing::ClickButton(Form1->Button2);
        else
            Widget(*Form1)->close();
    });
    ModalHelper helper;
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(helper.Seen().empty());
    QVERIFY(!Widget(*Form1)->isVisible());
}

// Creates the application and runs the slots. UsLocale and Reviewed are initialised before this
// main() starts, so the locale is in place when Qt first reads it.
QTEST_MAIN(StartFormTest)
#include "tst_startform.moc"
