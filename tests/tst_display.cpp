// The questionnaire screen: the layout of a question, the rules of the check boxes and the free-text dialog,
// driven through real mouse and key events.
#include "support/Fixtures.h"
#include "support/ModalHelper.h"
#include "support/Program.h"
#include "support/Where.h"

#include "catalogue/Builders.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

using testing::ClickButton;
using testing::ClickCheckBox;
using testing::Entry;
using testing::Q;
using testing::TypeText;
using testing::U;
using testing::Where;
using testing::Widget;

namespace {

// A questionnaire of this test alone: one single-choice question that uses all 14 rows.
constexpr int FourteenRows = 199;

// Built on the first call and kept in a function-local static, because the questionnaire source
// hands out a pointer to it. That pointer has to stay valid for the rest of the run, so the object
// must not become a temporary or a plain local.
const Questionnaire& FourteenRowsQuestionnaire()
{
    static const Questionnaire questionnaire = [] {
        // The bound ties the list to the number of rows on the screen: a fifteenth option would
        // not compile, while a missing one would leave an empty view at the end. The views point
        // at string literals, so they stay valid after the lambda returns.
        static const std::u16string_view options[AnswerRowCount] = {
            u"понедельник утром", u"понедельник вечером", u"вторник утром", u"вторник вечером",
            u"среда утром",       u"среда вечером",       u"четверг утром", u"четверг вечером",
            u"пятница утром",     u"пятница вечером",     u"суббота утром", u"суббота вечером",
            u"воскресенье утром", u"воскресенье вечером"};
        // The list of records starts empty and gets a single one, so this question is first and
        // last at once. That is why its layout case expects a disabled "Предыдущий" together with
        // "Закончить".
        Questionnaire q{u"Проверка всех строк", {}};
        q.Records.push_back(MakeRecord(qkSingle, QuestionText(u"1", u"Когда Вам удобнее посещать занятия?"), u"",
                                       CheckBoxMarker, options));
        return q;
    }();
    return questionnaire;
}

// Rows count from 1 to AnswerRowCount, as they do in the form's own accessors. The result is the
// Qt widget behind the program's control, which key and mouse events have to be sent to.
QWidget* RadioWidget(int k) { return Widget<QCheckBox>(AnswersForm->AnswerRadio(k)); }
QTextEdit* MemoWidget() { return Widget<QTextEdit>(OtvetForm->OtvetMemo); }
// Reads the text through the program's control, whereas toPlainText() on MemoWidget() reads it
// from Qt. The dialog tests check both, the widget while the dialog is open and the control after
// it has closed.
QString MemoText() { return Q(OtvetForm->OtvetMemo.Text()); }

// The questionnaire form shown for a code with no earlier answers; closed again at the end of the scope.
class Screen {
public:
    // The order matters: the show handler loads the questionnaire of AnketaCode, so the code must
    // be set before Show(). The cast limits codes to 0 to 255, which the local code 199 still
    // fits. A fresh, empty ResultLines keeps results of an earlier test out of this one.
    explicit Screen(int code)
    {
        ResultLines = std::make_unique<std::vector<std::u16string>>();
        AnketaCode = static_cast<unsigned char>(code);
        AnswersForm->Show();
    }
    // A failing QCOMPARE or QVERIFY returns from the test function at once, so closing in the
    // destructor is what stops the form from staying open into the next test.
    ~Screen() { AnswersForm->Close(); }
    // A copy would close the form a second time, and too early if the copy went out of scope
    // first.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Jumps straight to a question, counted from 0, without the Next button, so the questions
    // before it need no answers. CurrentQuestion has to be set first because ShowQuestion() takes
    // no argument. The screen must already be shown, since showing it resets CurrentQuestion to 0.
    static void GoTo(int question)
    {
        CurrentQuestion = question;
        AnswersForm->ShowQuestion();
    }
};

// The ticked rows, "2,7"; empty when none is ticked.
QString TickedRows()
{
    // Collects the rows in ascending order whatever order they were ticked in, so an expected
    // value has to be written "2,7" and not "7,2".
    QStringList rows;
    for (int k = 1; k <= AnswerRowCount; ++k)
        if (AnswersForm->AnswerRadio(k).Checked())
            rows << QString::number(k);
    // With no row ticked the join gives an empty string. Splitting that string again yields one
    // empty item rather than none, so a count taken from split() is reliable only when at least
    // one row is ticked.
    return rows.join(u',');
}

void Paste(QWidget* widget, const QString& text)
{
    // The text goes through the clipboard and a real Ctrl+V so that the memo's own paste handling
    // sees it; setting the text directly would bypass what these tests check. The clipboard keeps
    // the text afterwards.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// What a free-text dialog showed when it opened: its caption, the memo's text and the ticked rows behind it.
QString Opened(const QString& caption, const QString& memo, const QString& ticked)
{
    // The expected values and the dialogs' recorded state are both built here, so they can be
    // compared as plain strings. A follow-up opened beside row 2 gives "Почему? |  | 2,7", with
    // nothing between the bars for the empty memo.
    return caption + " | " + memo + " | " + ticked;
}

// The rows of an image that hold ink: from its first to its last row that differs from its top left pixel.
std::pair<int, int> InkRows(const QImage& image)
{
    // An image of one colour keeps -1 for both, so last - first is 0 for a blank image as well as
    // for a single row of ink. A caller has to test first >= 0 to tell them apart. The top left
    // pixel must be background, or blank rows would count as ink.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                // `first` is set once and `last` moves on with each inked row. One differing pixel
                // settles a row, hence the break. Ink in rows 3 to 9 gives {3, 9}, even if a row
                // between them is blank, as between two lines of text.
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// A label's text as it would be drawn with room enough: its lines at the label's width, the label's font.
QImage TextWithRoom(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    // The height of 1000 is only generous room to wrap in; the width is what decides the line
    // breaks, and it must be the label's own for the lines to match those on the screen.
    const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
    // The extra 20 rows leave 10 blank above the text and 10 below it. The text is drawn from y =
    // 10, so the top left pixel stays white, as InkRows needs for its background colour.
    QImage image(label->width(), needed.height() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 10, label->width(), needed.height()), Qt::TextWordWrap, label->text());
    return image;
}

} // namespace

// Lets an Entry travel through the QVariant storage behind addColumn, newRow and QFETCH. It has to
// stand at global scope and before the test class, where freeTextEntry_data first uses the type.
Q_DECLARE_METATYPE(testing::Entry)

class TestDisplay : public testing::ProgramTest {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test. It hides the function of the same name in
    // the base class, so the base version runs only because it is called here.
    void initTestCase()
    {
        // The qualification is essential: a bare initTestCase() would call this function again
        // without end.
        ProgramTest::initTestCase();
        fixtures::Install();
        // Wraps the source in place at this moment, so it must come after fixtures::Install(). The
        // initialiser copies the old source before the assignment replaces it; calling
        // QuestionnaireSource from inside the lambda instead would recurse forever. Code 199 is
        // answered here and other codes go on to the copy.
        QuestionnaireSource = [fixtureSource = QuestionnaireSource](int code) {
            return code == FourteenRows ? &FourteenRowsQuestionnaire() : fixtureSource(code);
        };
    }

    // Must stay ahead of the tests that open the dialog from a free-text row, because such a row
    // changes the dialog's caption to its own label. Qt Test runs the slots in the order of their
    // declaration, so the position in the class is what guarantees this.
    void freeTextDialogAtStart()
    {
        // Before any free-text row has asked for text.
        QCOMPARE(Q(OtvetForm->Caption()), QString("Введите текст"));
        QCOMPARE(Q(OtvetForm->Button1.Caption()), QString("Сохранить"));
        QCOMPARE(Q(OtvetForm->Button2.Caption()), QString("Отмена"));
        // Enter presses a dialog's default button in Qt. With neither button a default one, Enter
        // in the memo cannot save or cancel by accident, which keysInTheMemo relies on as well.
        QVERIFY(!Widget<QPushButton>(OtvetForm->Button1)->isDefault());
        QVERIFY(!Widget<QPushButton>(OtvetForm->Button2)->isDefault());
    }

    // Each entry of `rows` is "check:<label>" or "combo:<label>" for rows 1, 2, ...; the rows after them are
    // unused. Every combo box holds `items`. `previous` is whether "Предыдущий" is enabled, `next` the caption
    // of the Next button.
    void layout_data()
    {
        // Values are streamed into a row by position, so the order of these columns must match the
        // order in `add` below. QFETCH in layout() then finds them by name and checks the type.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<QString>("next");
        // The typed parameters turn the literals and brace lists into the exact column types
        // before they are streamed; Qt Test aborts at run time when a value's type differs from
        // its column's.
        const auto add = [](const char* name, int code, int question, const QString& text, const QString& comment,
                            const QStringList& rows, const QStringList& items, bool previous, const QString& next) {
            QTest::newRow(name) << code << question << text << comment << rows << items << previous << next;
        };
        const QString noComment;
        const QStringList noItems;

        // Question numbers in the data count from 0 and those on the screen from 1, so question 0
        // shows "Вопрос 1." The row "Почему?" is stored as "Текст|Почему?", and its label drops
        // the six characters of the mark.
        add("single choice with the follow-up", fixtures::Kinds, 0, "Вопрос 1.\r\rФормулировка вопроса 1", noComment,
            {"check:да", "check:скорее да, чем нет", "check:и да, и нет", "check:скорее нет, чем да", "check:нет",
             "check:затрудняюсь ответить", "check:Почему?"},
            noItems, false, "Следующий");
        add("single choice ending with free text", fixtures::Kinds, 1, "Вопрос 2.\r\rФормулировка вопроса 2", noComment,
            {"check:во Дворце", "check:в Центре", "check:в другом УДО (указать)"}, noItems, true, "Следующий");
        add("multiple choice", fixtures::Kinds, 2, "Вопрос 3.\r\rФормулировка вопроса 3",
            "(можно выбрать несколько вариантов ответа)",
            {"check:первое", "check:второе", "check:третье", "check:четвертое", "check:другое"}, noItems, true,
            "Следующий");
        // The options become the row labels here and the six grades are repeated in each row's
        // combo box, so 3 rows times 6 items are compared.
        add("rating grid", fixtures::Kinds, 3, "Вопрос 4.\r\rФормулировка вопроса 4", noComment,
            {"combo:качество", "combo:доступность", "combo:удобство"},
            {"очень важно", "важно", "в зависимости от ситуации", "не важно", "совершенно не важно",
             "затрудняюсь ответить"},
            true, "Следующий");
        // Eight rows are shown but the ranks stop at 7: the free-text row has a check box, so it
        // takes no rank and adds none to the lists.
        add("ranking with a free-text row", fixtures::Kinds, 4, "Вопрос 5.\r\rФормулировка вопроса 5",
            "(расставьте все положения по степени значимости от 1(наиболее значимое) до  7 (наименее значимое)",
            {"combo:а", "combo:б", "combo:в", "combo:г", "combo:д", "combo:е", "combo:ж", "check:другое(указать)"},
            {"1", "2", "3", "4", "5", "6", "7"}, true, "Следующий");
        add("no or yes", fixtures::Kinds, 5, "Вопрос 6.\r\rФормулировка вопроса 6",
            "Ответьте либо \"нет\", либо выберите один(несколько) вариантов с ответом \"да\"",
            {"check:нет, не испытывает", "check:да, высокая нагрузка", "check:да, трудности в общении",
             "check:да, другое"},
            noItems, true, "Следующий");
        add("\"Почему?\" on multiple choice", fixtures::Kinds, 6, "Вопрос 7.\r\rФормулировка вопроса 7",
            "(можно выбрать несколько вариантов ответа)", {"check:одно", "check:другое", "check:Почему?"}, noItems,
            true, "Следующий");
        // The closing question has no "Вопрос 8." before its text, only the two carriage returns
        // that otherwise follow the number. Its option ends in a colon, which the row notation has
        // to survive.
        add("closing remarks, the last question", fixtures::Kinds, 7, "\r\rЗамечания и предложения",
            "Если Вы хотите сообщить нам свои замечания и предложения о данном исследовании,\r"
            "пожалуйста, выскажите Ваши мысли ниже.",
            {"check:Комментарий:"}, noItems, true, "Закончить");

        add("marker in lower case is a list", fixtures::Lists, 0, "Вопрос 1.\r\rФормулировка вопроса 1", noComment,
            {"combo:строка"}, {"да", "нет"}, false, "Следующий");
        // The empty item keeps its place, so "b" has index 2 and not 1. Dropping it would shift
        // the index of each choice after it.
        add("adjacent separators give an empty item", fixtures::Lists, 1, "Вопрос 2.\r\rФормулировка вопроса 2",
            noComment, {"combo:строка"}, {"a", "", "b"}, true, "Следующий");
        add("trailing separator gives an empty item", fixtures::Lists, 2, "Вопрос 3.\r\rФормулировка вопроса 3",
            noComment, {"combo:строка"}, {"a", ""}, true, "Следующий");
        add("marker with a trailing separator is a list", fixtures::Lists, 3, "Вопрос 4.\r\rФормулировка вопроса 4",
            noComment, {"combo:строка"}, {"Да", "Нет", ""}, true, "Следующий");
        // The row must remain visible with its check box even though its label is empty. An empty
        // caption therefore does not mean an unused row.
        add("bare free-text mark has an empty label", fixtures::Lists, 4, "Вопрос 5.\r\rФормулировка вопроса 5",
            noComment, {"check:обычный", "check:"}, noItems, true, "Следующий");
        // The label loses the first 6 characters wherever the mark stands: "мой Текст здесь" shows "кст здесь".
        add("free-text mark inside the option", fixtures::Lists, 5, "Вопрос 6.\r\rФормулировка вопроса 6", noComment,
            {"check:обычный", "check:кст здесь"}, noItems, true, "Следующий");
        // Whether a row gets a combo box or a check box is decided row by row, not once for the
        // question. The free-text row's hidden combo box must stay empty while its neighbour holds
        // "x" and "y".
        add("free-text row among combo boxes", fixtures::Lists, 6, "Вопрос 7.\r\rФормулировка вопроса 7", noComment,
            {"combo:строка", "check:другое"}, {"x", "y"}, true, "Следующий");
        add("one option on the last question", fixtures::Lists, 7, "Вопрос 8.\r\rФормулировка вопроса 8", noComment,
            {"check:единственный"}, noItems, true, "Закончить");

        add("questionnaire of one question", fixtures::OneQuestion, 0, "Вопрос 1.\r\rФормулировка вопроса 1", noComment,
            {"check:да", "check:нет"}, noItems, false, "Закончить");
        // Fills the screen to its last row, so the branch for unused rows in layout() is not
        // reached here and each of the 14 rows has to be visible.
        add("all fourteen rows", FourteenRows, 0, "Вопрос 1.\r\rКогда Вам удобнее посещать занятия?", noComment,
            {"check:понедельник утром", "check:понедельник вечером", "check:вторник утром", "check:вторник вечером",
             "check:среда утром", "check:среда вечером", "check:четверг утром", "check:четверг вечером",
             "check:пятница утром", "check:пятница вечером", "check:суббота утром", "check:суббота вечером",
             "check:воскресенье утром", "check:воскресенье вечером"},
            noItems, false, "Закончить");
    }
    void layout()
    {
        QFETCH(int, code);
        QFETCH(int, question);
        QFETCH(QString, text);
        QFETCH(QString, comment);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, items);
        QFETCH(bool, previous);
        QFETCH(QString, next);

        // Loads the questionnaire, so LastQuestion below already belongs to `code`. Reading it
        // before this line would give the last question of an earlier test.
        Screen screen(code);
        // Leave a busy screen behind first: a different question with its rows ticked, picked and typed into.
        const int other = question == 0 ? LastQuestion : 0;
        // In a questionnaire of one question both numbers are 0 and there is no other screen to
        // come from, so this preparation is skipped. In Kinds, question 3 is reached from 0, and
        // question 0 from 7.
        if (other != question) {
            Screen::GoTo(other);
            // Prepares all 14 rows, not just those the other question shows, so a leftover in a
            // hidden row is found too. SetItemIndex(0) makes sure there is a selection, which the
            // check for index -1 then expects to be gone.
            for (int k = 1; k <= AnswerRowCount; ++k) {
                AnswersForm->AnswerRadio(k).SetChecked(true);
                AnswersForm->AnswerBox(k).AddItem(u"остаток");
                AnswersForm->AnswerBox(k).SetItemIndex(0);
            }
        }
        // Stands outside the condition, so a questionnaire of one question also proves that
        // showing a question empties the memo.
        OtvetForm->OtvetMemo.SetText(u"ответ на другой вопрос");
        Screen::GoTo(question);

        QCOMPARE(Q(AnswersForm->AnswerLabel.Caption()), text);
        QCOMPARE(Q(AnswersForm->CommentLabel.Caption()), comment);
        // Looks at the Qt label as well as the program's control, because a caption could be right
        // in the control and still not have reached the widget.
        QCOMPARE(Widget<QLabel>(AnswersForm->CommentLabel)->text().isEmpty(), comment.isEmpty());
        QCOMPARE(AnswersForm->PrevBut.Enabled(), previous);
        QVERIFY(AnswersForm->NextBut.Enabled());
        QVERIFY(AnswersForm->ExitBut.Enabled());
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), next);
        QCOMPARE(MemoText(), QString());

        for (int k = 1; k <= AnswerRowCount; ++k) {
            // Kept in a named variable because QVERIFY2 takes a plain character pointer, which
            // must stay valid while the message is built.
            const QByteArray where = "row " + QByteArray::number(k);
            auto* label = Widget<QLabel>(AnswersForm->Answer(k));
            auto* check = Widget<QCheckBox>(AnswersForm->AnswerRadio(k));
            auto* combo = Widget<QComboBox>(AnswersForm->AnswerBox(k));
            // These two checks come before the split into used and unused rows, since a tick or
            // selection left in a hidden row would otherwise go unnoticed.
            QVERIFY2(!check->isChecked(), where);
            QVERIFY2(combo->currentIndex() == -1, where);
            // Rows past the expected list must show nothing at all. The `continue` also protects
            // the reads of rows[k - 1] below, which would run past the end of the list.
            if (k > rows.size()) {
                QVERIFY2(!label->isVisible() && !check->isVisible() && !combo->isVisible(), where);
                continue;
            }
            // Splits at the first colon only. "check:Комментарий:" gives the layout "check" and
            // the caption "Комментарий:", because section() from field 1 onward keeps later
            // separators; "check:" gives an empty caption.
            const QString layout = rows[k - 1].section(u':', 0, 0);
            const QString caption = rows[k - 1].section(u':', 1);
            QVERIFY2(label->isVisible(), where);
            QCOMPARE(Q(AnswersForm->Answer(k).Caption()), caption);
            QCOMPARE(label->text(), caption);
            QCOMPARE(check->isVisible(), layout == "check");
            QCOMPARE(combo->isVisible(), layout == "combo");
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
            // Also compared for rows with a check box: their hidden combo box must have lost the
            // "остаток" put in above.
            QCOMPARE(shown, layout == "combo" ? items : QStringList{});
        }
    }

    // The caption of the Next button depends on the question shown, so it has to change back when
    // the respondent returns from the last question, and not merely change on arrival there.
    void nextCaptionOnTheWayBack()
    {
        Screen screen(fixtures::Kinds);
        Screen::GoTo(6);
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), QString("Следующий"));
        // Gives question 6 an answer before Next is pressed; the move to question 7 is checked
        // straight after.
        ClickCheckBox(AnswersForm->AnswerRadio(1));
        ClickButton(AnswersForm->NextBut);
        QCOMPARE(CurrentQuestion, 7);
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), QString("Закончить"));
        ClickButton(AnswersForm->PrevBut);
        QCOMPARE(CurrentQuestion, 6);
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), QString("Следующий"));
        QVERIFY(AnswersForm->PrevBut.Enabled());
        // Six clicks lead from question 6 to question 0. The counter names the question each click
        // should reach but is not passed on; the check of CurrentQuestion after the loop confirms
        // the result.
        for (int q = 5; q >= 0; --q)
            ClickButton(AnswersForm->PrevBut);
        QCOMPARE(CurrentQuestion, 0);
        QVERIFY(!AnswersForm->PrevBut.Enabled());
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), QString("Следующий"));
    }

    // Steps, in order:
    //   "L5" left click on the check box of row 5, "R5" right click, "S5" space bar on it,
    //   "O5" left press on it released outside it;
    //   "=2,7" the ticked rows are exactly 2 and 7 now ("=" none); "memo:text" the memo holds text now.
    // Each free-text dialog that opens takes the next reply: "Сохранить", "Отмена" or "close" (its close box),
    // optionally with ":text" typed into the memo first. `opened` lists what each dialog showed when it opened.
    void rules_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("opened");

        // Kinds 0: single choice, option 7 "Текст|Почему?".
        QTest::newRow("single: a click picks the row, a second click keeps it, another row takes over")
            << 0 << QStringList{"L2", "=2", "L2", "=2", "L5", "=5", "L5", "=5"} << QStringList{} << QStringList{};
        // A right click can tick a row but not untick it: R3 picks row 3, and the second R5 leaves
        // row 5 as it was.
        QTest::newRow("single: right click on an unticked row picks it")
            << 0 << QStringList{"R3", "=3", "L2", "R5", "=5", "R5", "=5"} << QStringList{} << QStringList{};
        // In Qt a press released outside a check box changes nothing by itself. Here row 4 is
        // expected to be ticked all the same, so the rule cannot hang on Qt's ordinary click
        // signal alone.
        QTest::newRow("single: left press released outside the box picks the row")
            << 0 << QStringList{"L2", "O4", "=4"} << QStringList{} << QStringList{};
        QTest::newRow("single: the space bar follows the rule of a click")
            << 0 << QStringList{"L2", "S5", "=5", "S2", "=2", "S2", "=2"} << QStringList{} << QStringList{};
        // The follow-up is ticked beside the choice: the dialog opens over "2,7". L4 then replaces
        // row 2 but leaves row 7 and its text alone, which gives "4,7".
        QTest::newRow("single: follow-up beside a choice")
            << 0 << QStringList{"L2", "L7", "=2,7", "memo:потому что", "L4", "=4,7", "memo:потому что"}
            << QStringList{"Сохранить:потому что"} << QStringList{Opened("Почему?", "", "2,7")};
        QTest::newRow("single: follow-up first, then a choice")
            << 0 << QStringList{"L7", "L1", "=1,7"} << QStringList{"Сохранить:так"}
            << QStringList{Opened("Почему?", "", "7")};
        // The typed text is discarded with the cancel and row 7 loses its tick, while row 2 stays.
        // The dialog still saw "2,7", so the row is ticked before the dialog opens and unticked
        // after it.
        QTest::newRow("single: follow-up cancelled keeps the choice")
            << 0 << QStringList{"L2", "L7", "=2", "memo:"} << QStringList{"Отмена:не знаю"}
            << QStringList{Opened("Почему?", "", "2,7")};
        QTest::newRow("single: follow-up saved empty keeps the choice")
            << 0 << QStringList{"L3", "L7", "=3"} << QStringList{"Сохранить"}
            << QStringList{Opened("Почему?", "", "3,7")};
        // One reply for two clicks on row 7: unticking it must not open a second dialog. The memo
        // keeps "причина" although the row it belongs to is no longer ticked.
        QTest::newRow("single: follow-up toggles off without a dialog")
            << 0 << QStringList{"L2", "L7", "L7", "=2", "memo:причина"} << QStringList{"Сохранить:причина"}
            << QStringList{Opened("Почему?", "", "2,7")};
        QTest::newRow("single: right click on the unticked follow-up opens nothing")
            << 0 << QStringList{"L2", "R7", "=2"} << QStringList{} << QStringList{};

        // Kinds 1: single choice, option 3 "Текст|в другом УДО (указать)".
        QTest::newRow("single: free-text alternative cancelled leaves no row ticked")
            << 1 << QStringList{"L1", "L3", "=", "memo:"} << QStringList{"Отмена:в школе искусств"}
            << QStringList{Opened("в другом УДО (указать)", "", "3")};
        // Unlike the follow-up, a free-text alternative replaces the earlier choice: the dialog
        // opens over "3" alone, with row 2 already gone, and L1 then takes the tick from row 3.
        QTest::newRow("single: free-text alternative saved, then another choice")
            << 1 << QStringList{"L2", "L3", "=3", "memo:в школе искусств", "L1", "=1"}
            << QStringList{"Сохранить:в школе искусств"} << QStringList{Opened("в другом УДО (указать)", "", "3")};
        // Here the right click on an unticked free-text row does open the dialog, unlike on the
        // follow-up. The close box with text in the memo leaves the row ticked.
        QTest::newRow("single: free-text alternative by right click")
            << 1 << QStringList{"L1", "R3", "=3"} << QStringList{"close:в кружке"}
            << QStringList{Opened("в другом УДО (указать)", "", "3")};
        QTest::newRow("single: space bar on the free-text alternative asks for its text")
            << 1 << QStringList{"L1", "S3", "=3", "memo:в кружке"} << QStringList{"Сохранить:в кружке"}
            << QStringList{Opened("в другом УДО (указать)", "", "3")};

        // Kinds 2: multiple choice, option 5 "Текст|другое".
        QTest::newRow("multi: rows toggle independently")
            << 2 << QStringList{"L1", "L3", "=1,3", "L1", "=3", "R2", "=3", "S4", "=3,4"} << QStringList{}
            << QStringList{};
        // Three clicks and two dialogs, since the middle click only unticks. The second dialog
        // opens with "свой вариант" still in the memo, and saving it unchanged keeps both the tick
        // and the text.
        QTest::newRow("multi: free-text row asks when ticked, keeps its text when unticked")
            << 2 << QStringList{"L2", "L5", "=2,5", "L5", "=2", "memo:свой вариант", "L5", "=2,5", "memo:свой вариант"}
            << QStringList{"Сохранить:свой вариант", "Сохранить"}
            << QStringList{Opened("другое", "", "2,5"), Opened("другое", "свой вариант", "2,5")};
        QTest::newRow("multi: saved with an empty memo unticks the row")
            << 2 << QStringList{"L1", "L5", "=1", "memo:"} << QStringList{"Сохранить"}
            << QStringList{Opened("другое", "", "1,5")};
        // The second dialog opens with "сначала", and "Отмена" clears it instead of restoring it.
        // A cancel therefore loses text saved earlier too, and the row ends unticked.
        QTest::newRow("multi: cancelled after an earlier text empties it")
            << 2 << QStringList{"L5", "L5", "L5", "=", "memo:"} << QStringList{"Сохранить:сначала", "Отмена"}
            << QStringList{Opened("другое", "", "5"), Opened("другое", "сначала", "5")};
        // The close box acts neither like "Отмена", which would empty the memo, nor like a refusal
        // to answer: what counts is whether the memo holds text. The next case shows the other
        // outcome.
        QTest::newRow("multi: close box keeps the row and its text")
            << 2 << QStringList{"L5", "=5", "memo:набросок"} << QStringList{"close:набросок"}
            << QStringList{Opened("другое", "", "5")};
        QTest::newRow("multi: close box on an empty memo unticks the row")
            << 2 << QStringList{"L5", "="} << QStringList{"close"} << QStringList{Opened("другое", "", "5")};

        // Kinds 4: ranking, option 8 "Текст|другое(указать)"; Kinds 5: no or yes; Kinds 6: multi with "Почему?".
        QTest::newRow("rank: right click on the ticked free-text row asks again")
            << 4 << QStringList{"L8", "R8", "=8", "memo:одно"} << QStringList{"Сохранить:одно", "Сохранить"}
            << QStringList{Opened("другое(указать)", "", "8"), Opened("другое(указать)", "одно", "8")};
        // The screen lets "нет" stand beside rows with "да". The comment on the screen asks for
        // one or the other, but no tick is removed to enforce it.
        QTest::newRow("no or yes: the negative row is not kept apart")
            << 5 << QStringList{"L1", "L2", "=1,2", "L4", "=1,2,4"} << QStringList{"Сохранить:иное"}
            << QStringList{Opened("да, другое", "", "1,2,4")};
        // The same label "Почему?" has a special role only on a single choice. Here L2 adds a row
        // beside it, and the second L3 unticks it without asking and without touching the memo.
        QTest::newRow("multi: \"Почему?\" is an ordinary free-text row")
            << 6 << QStringList{"L1", "L3", "=1,3", "L2", "=1,2,3", "L3", "=1,2", "memo:так"}
            << QStringList{"Сохранить:так"} << QStringList{Opened("Почему?", "", "1,3")};
        QTest::newRow("closing remarks") << 7 << QStringList{"L1", "=1", "memo:спасибо"}
                                         << QStringList{"Сохранить:спасибо"}
                                         << QStringList{Opened("Комментарий:", "", "1")};
    }
    void rules()
    {
        QFETCH(int, question);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, opened);

        // Each data row gets a newly loaded screen, so ticks and memo text of the previous row
        // cannot leak into its steps.
        Screen screen(fixtures::Kinds);
        Screen::GoTo(question);
        // The replies are queued before any step runs, because a modal dialog holds up the click
        // that opens it: the helper has to act from inside that click.
        ModalHelper modals;
        QStringList seen;
        for (const QString& reply : replies) {
            const QString button = reply.section(u':', 0, 0);
            // A reply without a colon, such as "Отмена", gives an empty `typed`, so nothing is
            // entered before the button is pressed.
            const QString typed = reply.section(u':', 1);
            // `typed` is captured by value because the action runs later, when this pass of the
            // loop is over. `seen` outlives the dialogs and is shared by them, so it is captured
            // by reference.
            auto act = [&seen, typed](QWidget* dialog) {
                // Recorded before anything is typed, which makes it the state at opening: an
                // earlier text is visible here and the new one is not yet.
                seen << Opened(dialog->windowTitle(), MemoText(), TickedRows());
                TypeText(MemoWidget(), typed);
            };
            if (button == "close")
                modals.ThenClose(act);
            else
                modals.Then(button, act);
        }

        for (const QString& step : steps) {
            if (step.startsWith(u'=')) {
                QVERIFY2(TickedRows() == step.mid(1), qPrintable(step + " but ticked: " + TickedRows()));
                continue;
            }
            if (step.startsWith("memo:")) {
                QCOMPARE(MemoText(), step.mid(5));
                continue;
            }
            // The digits after the letter are the row, so "L7" acts on row 7. The visibility check
            // that follows catches a step aimed at a row the question does not use, where a click
            // could silently do nothing.
            const int k = step.mid(1).toInt();
            QVERIFY2(RadioWidget(k)->isVisible(), qPrintable(step));
            auto& box = AnswersForm->AnswerRadio(k);
            switch (step[0].unicode()) {
            case u'L':
                ClickCheckBox(box, Qt::LeftButton);
                break;
            case u'R':
                ClickCheckBox(box, Qt::RightButton);
                break;
            case u'S':
                QTest::keyClick(RadioWidget(k), Qt::Key_Space);
                break;
            case u'O': {
                const QPoint inside(RadioWidget(k)->width() / 2, RadioWidget(k)->height() / 2);
                QTest::mousePress(RadioWidget(k), Qt::LeftButton, Qt::NoModifier, inside);
                // The x of -20 lies outside the widget to its left, while the press was at its
                // centre. The release is still sent to the check box, as Qt does with the widget
                // that received the press.
                QTest::mouseRelease(RadioWidget(k), Qt::LeftButton, Qt::NoModifier, QPoint(-20, inside.y()));
                break;
            }
            default:
                QFAIL(qPrintable("unknown step " + step));
            }
        }
        // Compares the number and order of the dialogs as well as their contents. A dialog with no
        // queued reply adds nothing to `seen`, so it needs the separate check of Unexpected(), and
        // a reply left over needs the one of AllAnswered().
        QCOMPARE(seen, opened);
        QVERIFY(modals.AllAnswered());
        QCOMPARE(modals.Unexpected(), 0);
    }

    // Each of the 14 rows follows the same rule: rows ticked before (as restored answers are) give way to the
    // clicked one, and the space bar follows the rule as a click does.
    void everyRowFollowsTheRule_data()
    {
        QTest::addColumn<int>("row");
        for (int k = 1; k <= AnswerRowCount; ++k)
            QTest::addRow("row %d", k) << k;
    }
    void everyRowFollowsTheRule()
    {
        QFETCH(int, row);
        Screen screen(FourteenRows);
        // Ticks 13 rows of a single-choice question at once. SetChecked() does not apply the rule
        // that real clicks follow, and the count below confirms that the starting state was
        // reached.
        for (int k = 1; k <= AnswerRowCount; ++k)
            AnswersForm->AnswerRadio(k).SetChecked(k != row);
        QCOMPARE(TickedRows().split(u',').size(), AnswerRowCount - 1);
        // One click has to clear 13 ticks, not just the one of the previous choice. The second
        // click then shows that a picked row cannot be unticked.
        ClickCheckBox(AnswersForm->AnswerRadio(row));
        QCOMPARE(TickedRows(), QString::number(row));
        ClickCheckBox(AnswersForm->AnswerRadio(row));
        QCOMPARE(TickedRows(), QString::number(row));
        // Picks the next row and wraps at the end: row 1 gives 2, and row 14 gives 14 % 14 + 1 =
        // 1. It is therefore never the row itself.
        const int other = row % AnswerRowCount + 1;
        ClickCheckBox(AnswersForm->AnswerRadio(other), Qt::RightButton);
        QCOMPARE(TickedRows(), QString::number(other));
        QTest::keyClick(RadioWidget(row), Qt::Key_Space);
        QCOMPARE(TickedRows(), QString::number(row));
    }

    // The dialog on its own: the memo may hold an earlier text; then text is typed (one key per character)
    // and pasted (over the clipboard, Ctrl+V), the memo shows `shown`, the button is pressed ("" for the
    // close box) and the memo keeps `kept`.
    void freeTextDialog_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");

        QTest::newRow("typed text saved") << ""
                                          << "Мой ответ"
                                          << ""
                                          << "Сохранить"
                                          << "Мой ответ"
                                          << "Мой ответ";
        // Two different texts are expected: the open memo shows the line breaks, with "\r\n"
        // reduced to "\n", and saving then removes them without putting a blank in their place.
        QTest::newRow("pasted lines saved as one line glued without a blank")
            << ""
            << ""
            << "первая строка\nвторая строка\r\nтретья"
            << "Сохранить"
            << "первая строка\nвторая строка\nтретья"
            << "первая строкавторая строкатретья";
        QTest::newRow("pasted lines after typed text") << ""
                                                       << "Итог: "
                                                       << "раз\nдва"
                                                       << "Сохранить"
                                                       << "Итог: раз\nдва"
                                                       << "Итог: раздва";
        // Joining the lines belongs to "Сохранить" only; the close box leaves the memo as it was
        // on the screen.
        QTest::newRow("close box keeps pasted lines unjoined") << ""
                                                               << ""
                                                               << "раз\nдва"
                                                               << ""
                                                               << "раз\nдва"
                                                               << "раз\nдва";
        // The sign 😀 takes two UTF-16 units yet must give a single "?", so the replacement has to
        // work on whole characters. "€", "№" and "—" are in the code page and pass unchanged.
        QTest::newRow("typed characters outside the code page") << ""
                                                                << "Ёж € №1 — 中😀"
                                                                << ""
                                                                << "Сохранить"
                                                                << "Ёж € №1 — ??"
                                                                << "Ёж € №1 — ??";
        QTest::newRow("pasted characters outside the code page") << ""
                                                                 << ""
                                                                 << "Ω≈α\nёлка😀"
                                                                 << ""
                                                                 << "???\nёлка?"
                                                                 << "???\nёлка?";
        QTest::newRow("pasted byte-order mark at the start") << ""
                                                             << "" << QStringLiteral("\uFEFFтекст\uFEFF") << ""
                                                             << "?текст?"
                                                             << "?текст?";
        // Nothing is typed here, yet saving still changes the memo: the join works on its whole
        // content and not only on what was added in this dialog.
        QTest::newRow("earlier text saved again as one line") << "прежний\nответ"
                                                              << ""
                                                              << ""
                                                              << "Сохранить"
                                                              << "прежний\nответ"
                                                              << "прежнийответ";
        QTest::newRow("Отмена empties an earlier text") << "прежний ответ"
                                                        << ""
                                                        << ""
                                                        << "Отмена"
                                                        << "прежний ответ"
                                                        << "";
        QTest::newRow("Отмена empties typed text") << ""
                                                   << "черновик"
                                                   << ""
                                                   << "Отмена"
                                                   << "черновик"
                                                   << "";
        QTest::newRow("close box keeps an earlier text") << "прежний ответ"
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "прежний ответ"
                                                         << "прежний ответ";
        QTest::newRow("Сохранить on an empty memo") << ""
                                                    << ""
                                                    << ""
                                                    << "Сохранить"
                                                    << ""
                                                    << "";
    }
    void freeTextDialog()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        QFETCH(QString, kept);

        // Set before the dialog opens, which shows that opening it keeps an earlier text. The memo
        // belongs to a form shared by the tests, so an empty `earlier` is also what removes older
        // text.
        OtvetForm->OtvetMemo.SetText(U(earlier));
        ModalHelper modals;
        QString onScreen;
        bool focused = false;
        // The lambda may capture locals by reference because ShowModal() returns only after the
        // dialog has closed, well before they go out of scope. The focus is read first, before
        // typing could affect it.
        modals.Then(button, [&](QWidget*) {
            focused = OtvetForm->OtvetMemo.Focused();
            // Puts the cursor behind an earlier text so that new text is added after it.
            MemoWidget()->moveCursor(QTextCursor::End);
            TypeText(MemoWidget(), typed);
            if (!pasted.isEmpty())
                Paste(MemoWidget(), pasted);
            // Has to be read while the dialog is open: saving may join the lines and "Отмена"
            // empties the memo.
            onScreen = MemoWidget()->toPlainText();
        });
        OtvetForm->ShowModal();
        QVERIFY(modals.AllAnswered());
        QVERIFY(focused);
        QCOMPARE(onScreen, shown);
        QCOMPARE(MemoText(), kept);
        // The count of lines follows the kept text: "раз\nдва" has one break and so 2 lines, while
        // an empty memo has 0 lines and not 1.
        QCOMPARE(OtvetForm->OtvetMemo.Lines().size(), kept.isEmpty() ? 0 : kept.count(u'\n') + 1);
        OtvetForm->OtvetMemo.Clear();
    }

    // Pasted bytes are decoded as UTF-8; a byte-order mark at their start is a character the code page lacks, shown
    // as "?" as the others are.
    void pastedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // The first three bytes are the UTF-8 byte-order mark, which a decoder may silently
        // swallow. It must arrive as a character and become "?", followed by the six letters.
        QTest::newRow("a byte-order mark at the start")
            << QByteArray("\xEF\xBB\xBF\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82") << "?текст";
        QTest::newRow("a byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << "?";
        QTest::newRow("no byte-order mark") << QByteArray("\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82") << "текст";
    }
    void pastedBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        ModalHelper modals;
        QString onScreen;
        modals.ThenClose([&](QWidget*) {
            // The clipboard takes ownership of this object in setMimeData(), so it is not deleted
            // here and must not live on the stack.
            auto* data = new QMimeData;
            // Puts raw bytes on the clipboard instead of a QString, so that the decoding itself is
            // exercised. setText() would hand over text that is already decoded.
            data->setData(QStringLiteral("text/plain"), bytes);
            QApplication::clipboard()->setMimeData(data);
            QTest::keyClick(MemoWidget(), Qt::Key_V, Qt::ControlModifier);
            onScreen = MemoWidget()->toPlainText();
        });
        OtvetForm->ShowModal();
        QVERIFY(modals.AllAnswered());
        QCOMPARE(onScreen, shown);
        OtvetForm->OtvetMemo.Clear();
    }

    void keysInTheMemo_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Enter types nothing") << int(Qt::Key_Return) << int(Qt::NoModifier) << "допосле";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "допосле";
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "допосле";
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "допосле";
        QTest::newRow("Backspace deletes") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "дпосле";
        // "доо" is typed and Left goes back over the last letter, so Delete removes that letter
        // and the cursor is left at the end of "до". The expected text thus equals that of the
        // Enter cases although a character was deleted.
        QTest::newRow("Delete after Left deletes") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "допосле";
    }
    void keysInTheMemo()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        ModalHelper modals;
        QString onScreen;
        bool stillOpen = false;
        modals.Then("Сохранить", [&](QWidget* dialog) {
            TypeText(MemoWidget(), key == Qt::Key_Delete ? "доо" : "до");
            if (key == Qt::Key_Delete)
                QTest::keyClick(MemoWidget(), Qt::Key_Left);
            // The text typed next shows the key's effect and where it left the cursor: Backspace
            // turns "до" into "д", and "после" then makes it "дпосле".
            QTest::keyClick(MemoWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            TypeText(MemoWidget(), "после");
            onScreen = MemoWidget()->toPlainText();
            // Taken before the helper presses the button, so it tells whether the key itself
            // closed the dialog.
            stillOpen = dialog->isVisible();
        });
        OtvetForm->ShowModal();
        QVERIFY(modals.AllAnswered());
        QVERIFY(stillOpen);
        QCOMPARE(onScreen, expected);
        QCOMPARE(MemoText(), expected);
        OtvetForm->OtvetMemo.Clear();
    }

    // Qt dialogs close on Escape by default, and a key the focused widget ignores passes up to its
    // parent. The key is therefore tried on the memo, on a button and on the dialog itself.
    void escapeDoesNotClose()
    {
        ModalHelper modals;
        QStringList openAfter;
        modals.Then("Сохранить", [&](QWidget* dialog) {
            TypeText(MemoWidget(), "текст");
            QTest::keyClick(MemoWidget(), Qt::Key_Escape);
            // An empty entry marks the place where the dialog had closed, so a failing comparison
            // shows which of the three key presses did it.
            openAfter << (dialog->isVisible() ? "memo" : "");
            Widget<QPushButton>(OtvetForm->Button2)->setFocus();
            QTest::keyClick(Widget<QPushButton>(OtvetForm->Button2), Qt::Key_Escape);
            openAfter << (dialog->isVisible() ? "button" : "");
            QTest::keyClick(dialog, Qt::Key_Escape);
            openAfter << (dialog->isVisible() ? "form" : "");
        });
        OtvetForm->ShowModal();
        QVERIFY(modals.AllAnswered());
        QCOMPARE(modals.Seen().size(), std::size_t(1));
        QCOMPARE(openAfter, (QStringList{"memo", "button", "form"}));
        // The text surviving shows that Escape did not act as "Отмена" either, which would have
        // emptied the memo.
        QCOMPARE(MemoText(), QString("текст"));
        OtvetForm->OtvetMemo.Clear();
    }

    // The focus goes back to the memo on every showing, wherever it was left; Tab follows memo, Сохранить, Отмена.
    void focusInTheMemoOnEveryShowing()
    {
        ModalHelper modals;
        QStringList focus;
        auto where = [] {
            return OtvetForm->OtvetMemo.Focused() ? QString("memo")
                   : OtvetForm->Button1.Focused() ? QString("Сохранить")
                   : OtvetForm->Button2.Focused() ? QString("Отмена")
                                                  : QString("elsewhere");
        };
        // Tab is sent to whichever widget has the focus at that moment, so the three recorded
        // names trace the real tab order. The dialog closes with the focus on "Отмена", which
        // gives the second showing something to correct.
        modals.ThenClose([&](QWidget*) {
            TypeText(MemoWidget(), "первый");
            focus << where();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focus << where();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focus << where();
        });
        // Replies are used in the order they were queued, so this one answers the second
        // ShowModal(). The expected list has four entries, three from the first showing and one
        // from this.
        modals.Then("Сохранить", [&](QWidget*) { focus << where(); });
        OtvetForm->ShowModal();
        OtvetForm->ShowModal();
        QVERIFY(modals.AllAnswered());
        QCOMPARE(focus, (QStringList{"memo", "Сохранить", "Отмена", "memo"}));
        QCOMPARE(MemoText(), QString("первый"));
        OtvetForm->OtvetMemo.Clear();
    }

    void loadingReplacesTheTable_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lastQuestion");
        QTest::addColumn<bool>("modal");
        // `lastQuestion` counts from 0, so 25 records give 24. Going from a longer questionnaire
        // to a shorter one leaves 20 entries that must be emptied; the pairs that grow check the
        // opposite direction.
        QTest::newRow("45 records, then 25") << 28 << 19 << 24 << false;
        QTest::newRow("45 records, then 30") << 25 << 27 << 29 << false;
        QTest::newRow("33 records, then 31") << 16 << 13 << 30 << true;
        QTest::newRow("45 records, then 33") << 34 << 10 << 32 << false;
        QTest::newRow("45 records, then 44") << 29 << 30 << 43 << true;
        QTest::newRow("44 records, then 45") << 33 << 36 << 44 << false;
        QTest::newRow("31 records, then 33") << 14 << 18 << 32 << false;
        QTest::newRow("33 records, then 45 with fewer options") << 12 << 28 << 44 << false;
    }
    // The questionnaire form's show handler empties the table and loads the code's questionnaire from the
    // catalogue, every time.
    void loadingReplacesTheTable()
    {
        QFETCH(int, before);
        QFETCH(int, code);
        QFETCH(int, lastQuestion);
        QFETCH(bool, modal);
        // Both questionnaires pass through the same checks. The second pass is the telling one, as
        // the table then still holds the records of `before` when the form is shown.
        for (int shown : {before, code}) {
            const Questionnaire* q = FindQuestionnaire(shown);
            QVERIFY(q);
            AnketaCode = static_cast<unsigned char>(shown);
            CurrentQuestion = LastQuestion; // where the previous respondent finished
            // Show() and ShowModal() are separate ways to open the form, and both must run the
            // loading. ShowModal() blocks, so its closing has to be queued beforehand.
            if (modal) {
                ModalHelper helper;
                helper.ThenClose();
                AnswersForm->ShowModal();
                QVERIFY(helper.AllAnswered());
                QCOMPARE(helper.Seen().size(), std::size_t(1));
                QCOMPARE(helper.Seen().front().caption, Q(q->Title));
            } else {
                AnswersForm->Show();
                QVERIFY(Widget(*AnswersForm)->isVisible());
                AnswersForm->Close();
            }
            QVERIFY(!Widget(*AnswersForm)->isVisible());

            QCOMPARE(Q(AnswersForm->Caption()), Q(q->Title));
            QCOMPARE(CurrentQuestion, 0);
            QCOMPARE(int(LastQuestion), int(q->Records.size()) - 1);
            // Runs over the whole table and not just the loaded part: entries up to LastQuestion
            // must equal the catalogue's, and those after it must have each field empty, or old
            // questions would remain behind the new ones.
            for (std::size_t r = 0; r < Questions.size(); ++r) {
                const Where where(shown, int(r));
                if (r <= LastQuestion) {
                    QVERIFY(Questions[r].Fields == q->Records[r].Fields);
                } else {
                    for (const auto& field : Questions[r].Fields)
                        QVERIFY2(field.empty(), qPrintable(Q(field)));
                }
            }
        }
        QCOMPARE(int(LastQuestion), lastQuestion);
        // The longest questionnaires here have 45 records, at indexes 0 to 44, so entries 45 and
        // 46 must be empty whichever pair was loaded.
        for (std::size_t r : {std::size_t(45), std::size_t(46)})
            for (const auto& field : Questions[r].Fields)
                QVERIFY(field.empty());
    }

    // Every way text enters the memo goes through the same code-page filter, and none takes it past the longest
    // answer: the text is cut there at once, however long the paste, and the notice under the memo says so.
    void freeTextEntry_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("notice");
        const int limit = 10000;
        const QString full(limit, u'а');
        // Three characters short of the limit, 9997 in all. Of the four in "бвгд" three still fit,
        // which gives "бвг" and the notice: the entry is cut, not refused as a whole.
        const QString almost(limit - 3, u'а');
        const QString outside = QStringLiteral("中ё") + QChar(0x98) + QStringLiteral("😀");
        const auto row = [](const char* name, const QString& earlier, bool selectAll, Entry entry, const QString& text,
                            const QString& shown, bool notice) {
            QTest::newRow(name) << earlier << selectAll << entry << text << shown << notice;
        };
        row("committed by an input method, outside the code page", "", false, Entry::InputMethod, outside, "?ё??",
            false);
        // Two different treatments in one text: the control character disappears without a "?",
        // and "\r\n" becomes a single line break.
        row("committed with a control character", "", false, Entry::InputMethod, QStringLiteral("\x01ёж\r\n"), "ёж\n",
            false);
        row("a million characters without a space", "", false, Entry::Paste, QString(1000000, u'ж'),
            QString(limit, u'ж'), true);
        row("pasted into an almost full memo", almost, false, Entry::Paste, "бвгд", almost + "бвг", true);
        row("typed into a full memo", full, false, Entry::Keys, "б", full, true);
        row("committed into an almost full memo", almost, false, Entry::InputMethod, "бвгд", almost + "бвг", true);
        // The selected text is replaced and so no longer counts towards the limit. Adding the
        // lengths of old and new text without allowing for the selection would wrongly cut this
        // paste and show the notice.
        row("pasted over the whole of a full memo", full, true, Entry::Paste, "новый ответ", "новый ответ", false);
        row("a paste that fits", "", false, Entry::Paste, "короткий ответ", "короткий ответ", false);
    }
    void freeTextEntry()
    {
        QFETCH(QString, earlier);
        QFETCH(bool, selectAll);
        QFETCH(Entry, entry);
        QFETCH(QString, text);
        // The test data is built with its own 10000, so a changed limit fails here with a clear
        // message instead of in the long texts below.
        QCOMPARE(FreeTextLimit, std::size_t(10000));
        OtvetForm->OtvetMemo.SetText(U(earlier));
        ModalHelper modals;
        QString onScreen;
        bool notice = false;
        modals.ThenClose([&](QWidget*) {
            MemoWidget()->moveCursor(QTextCursor::End);
            // Comes after the cursor move, which would otherwise drop the selection.
            if (selectAll)
                MemoWidget()->selectAll();
            testing::EnterText(MemoWidget(), entry, text);
            onScreen = MemoWidget()->toPlainText();
            // Read while the dialog is open, because a child of a hidden window is never reported
            // as visible.
            notice = Widget<QLabel>(OtvetForm->LimitLabel)->isVisible();
        });
        OtvetForm->ShowModal();
        QVERIFY(modals.AllAnswered());
        // QTEST compares with the data column of the given name, so "shown" and "notice" need no
        // QFETCH; the local `notice` is the observed value.
        QTEST(onScreen, "shown");
        QTEST(notice, "notice");
        OtvetForm->OtvetMemo.Clear();
    }

    // The notice of the longest answer fits between the memo and the buttons and is hidden again when the
    // dialog opens next.
    // An answer's label that wraps to a second line shows both lines whole, at every screen of the satisfaction
    // questionnaires, where the row keeps its place: its label's middle and its box and check box where they are.
    // A label of more lines shows its first two whole.
    void twoLineLabelsWhole_data()
    {
        QTest::addColumn<int>("code");
        for (int code : {10, 11, 12, 13, 14, 16, 17, 18})
            QTest::addRow("code %d", code) << code;
    }
    void twoLineLabelsWhole()
    {
        QFETCH(int, code);
        Screen screen(code);
        // Counts the labels that wrap. Without the check at the end the test would pass for a
        // questionnaire whose labels all fit on one line, having compared nothing.
        int twoLines = 0;
        for (int question = 0; question <= LastQuestion; ++question) {
            Screen::GoTo(question);
            for (int k = 1; k <= AnswerRowCount; ++k) {
                auto* label = Widget<QLabel>(AnswersForm->Answer(k));
                if (!label->isVisible())
                    continue;
                const QImage room = TextWithRoom(label);
                const auto [roomFirst, roomLast] = InkRows(room);
                const int lineSpacing = QFontMetrics(label->font()).lineSpacing();
                // Ink of a single line is lower than the distance between two lines. With a
                // spacing of 16, one line of 11 inked rows gives 10 and is skipped, while two
                // lines inked from row 12 to 38 give 26 and are examined.
                if (roomLast - roomFirst < lineSpacing)
                    continue; // one line
                ++twoLines;
                const QByteArray where = "question " + QByteArray::number(question + 1) + ", row " +
                                         QByteArray::number(k) + ": " + label->text().toUtf8();
                // The program's own bounds keep the height of 25, whatever size the Qt label has
                // taken to show two lines.
                const ui::Rect placed = AnswersForm->Answer(k).Bounds();
                QCOMPARE(placed.Height, 25);
                // The middle of 25 rows from Top is Top + 12. The label may be taller than its
                // bounds as long as it grows evenly both ways; one pixel is allowed for heights
                // that cannot be centred exactly.
                QVERIFY2(qAbs(label->geometry().center().y() - (placed.Top + 12)) <= 1, where);
                // The first two lines' ink, none cut off at the label's top or bottom.
                const auto [twoFirst, twoLast] = InkRows(room.copy(0, 0, room.width(), 10 + 2 * lineSpacing));
                const QImage grabbed = label->grab().toImage();
                const auto [first, last] = InkRows(grabbed);
                // Compares the height of the ink and not its position, as the text starts at a
                // different offset in the two images. A clipped line makes the label's span
                // shorter, and the first condition rules out a blank label.
                QVERIFY2(first >= 0 && last - first == twoLast - twoFirst, where);
            }
        }
        QVERIFY(twoLines > 0);
    }
    void limitNoticeFitsTheDialog()
    {
        auto* label = Widget<QLabel>(OtvetForm->LimitLabel);
        QCOMPARE(label->text(), QStringLiteral("Ответ не может быть длиннее 10000 знаков."));
        // Geometry is relative to the parent, so the rectangles can be compared directly as long
        // as these controls are siblings on the form.
        const QRect area = label->geometry();
        QVERIFY(!area.intersects(Widget(OtvetForm->OtvetMemo)->geometry()));
        QVERIFY(!area.intersects(Widget(OtvetForm->Button1)->geometry()));
        QVERIFY(!area.intersects(Widget(OtvetForm->Button2)->geometry()));
        QVERIFY(Widget(*OtvetForm)->rect().contains(area));
        const QFontMetrics metrics(label->font());
        // The whole notice is measured as one line, so it must fit the label's width without
        // wrapping.
        QVERIFY(metrics.horizontalAdvance(label->text()) <= area.width());
        QVERIFY(metrics.height() <= area.height());

        ModalHelper modals;
        QList<bool> shown;
        // Fills the memo exactly to the limit, so a single typed character is enough to bring up
        // the notice.
        OtvetForm->OtvetMemo.SetText(U(QString(10000, u'а')));
        modals.ThenClose([&](QWidget*) {
            TypeText(MemoWidget(), "б");
            shown << label->isVisible();
        });
        // The first dialog was closed with its text kept, so the memo is still full when this one
        // opens. The notice must be hidden even so: it reports an entry that was cut, not a full
        // memo.
        modals.ThenClose([&](QWidget*) { shown << label->isVisible(); });
        OtvetForm->ShowModal();
        OtvetForm->ShowModal();
        QVERIFY(modals.AllAnswered());
        QCOMPARE(shown, (QList<bool>{true, false}));
        OtvetForm->OtvetMemo.Clear();
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the Q_OBJECT class above, necessary because the class is defined in a
// source file and not in a header.
QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
