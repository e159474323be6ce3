// Answers kept in the result list while the respondent moves back and forth, and the checks by which
// Next, Previous and Exit let the respondent on, back or out.
#include "support/Fixtures.h"
#include "support/ModalHelper.h"
#include "support/Program.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace testing;
using namespace Qt::StringLiterals;

namespace {

using namespace texts;

// Returned as a list of its own, so a result kept in a variable before a click can be compared
// with a new call after it.
QStringList Lines() { return ResultLineTexts(); }

// The answer lines of the question at a 1-based position.
QStringList Block(int position)
{
    // The comma is part of the prefix: position 1 gives "1,", which matches neither "12,3,1" nor
    // the header line "1", and position 12 does not match "121,4,1".
    const QString prefix = QString::number(position) + u',';
    QStringList block;
    for (const QString& line : Lines())
        if (line.startsWith(prefix))
            block << line;
    return block;
}

// The answers on screen: "3" for a ticked check box of row 3, "2=3" for the third item chosen in row 2's list.
QStringList Screen()
{
    QStringList screen;
    // Every row is read, including rows the question has no option for, so a tick put on an unused
    // row shows up in the comparison. Rows come out in ascending order, whatever the order of the
    // clicks.
    for (int k = 1; k <= AnswerRowCount; ++k) {
        if (AnswersForm->AnswerRadio(k).Checked())
            screen << QString::number(k);
        // ItemIndex counts from 0 and is negative while nothing is chosen. One is added because
        // stored lines count items from 1: index 2 in row 2 reads "2=3", matching the line
        // "27,2,3".
        if (AnswersForm->AnswerBox(k).ItemIndex() >= 0)
            screen << QStringLiteral("%1=%2").arg(k).arg(AnswersForm->AnswerBox(k).ItemIndex() + 1);
    }
    return screen;
}

// Read from the dialog's field whether or not the dialog is open, which lets a test see text that
// was restored without the dialog being shown.
QString Memo() { return Q(OtvetForm->OtvetMemo.Text()); }

bool FormVisible() { return Widget(*AnswersForm)->isVisible(); }

// The message boxes seen, as "caption: text"; the free-text dialog is left out.
QStringList Boxes(const ModalHelper& modals)
{
    // Boxes are listed in the order they were seen, so comparing with a one-element list also
    // proves that no second message followed.
    QStringList boxes;
    for (const SeenModal& seen : modals.Seen())
        if (seen.name != QStringLiteral("OtvetForm"))
            boxes << seen.caption + QStringLiteral(": ") + seen.text;
    return boxes;
}

// Must build the same "caption: text" form as Boxes, since the two are compared as whole strings.
QString Box(const QString& caption, const QString& text) { return caption + QStringLiteral(": ") + text; }

// Presses a button on the next modal window, after the action. A window without that button is closed
// instead, so that a wrong window fails the test rather than hang it.
void Press(ModalHelper& modals, const QString& button, std::function<void(QWidget*)> act = {})
{
    // Call this before the click that opens the window, because a modal window keeps that click
    // from returning. The callback runs the action first and then merely looks for the button;
    // pressing it is left to ModalHelper.
    modals.Then(button, [button, act](QWidget* window) {
        if (act)
            act(window);
        // Hidden buttons do not count, and the text must match exactly.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->text() == button && b->isVisible())
                return;
        window->close();
    });
}

// Shows the questionnaire form for a code, with the four header lines and the given answer lines stored.
void Open(int code, const QStringList& answers = {})
{
    // The code is narrowed to one byte, so it has to lie within 0..255.
    AnketaCode = static_cast<unsigned char>(code);
    // A new vector replaces the one from the test before, so no answers leak from one data row to
    // the next.
    ResultLines = std::make_unique<std::vector<std::u16string>>();
    // The lines must be in place before Show, because the first question's stored answers are put
    // on the screen without any further call. The restore case at position 1 depends on this.
    for (const QString& line : QStringList{u"05.09.2024"_s, QString::number(code), u"1"_s, u"1"_s} + answers)
        ResultLines->push_back(U(line));
    AnswersForm->Show();
}

// Answers that pass the checks on every question before a position: row 1 of a check-box question,
// item k in row k of a list question.
QStringList AnswersBefore(int code, int position)
{
    const auto& records = fixtures::Source(code)->Records;
    QStringList lines;
    // Position 1 gives an empty list; position 3 gives answers for records 0 and 1, written as
    // questions 1 and 2.
    for (int i = 0; i + 1 < position; ++i) {
        const TQuestion& q = records[static_cast<std::size_t>(i)];
        // A single tick in row 1 satisfies both a single and a multiple choice, and cannot
        // contradict itself in a no-or-yes question, where the conflict needs a second row.
        if (IsCheckBoxList(q.Choices())) {
            lines << QStringLiteral("%1,1,1").arg(i + 1);
            continue;
        }
        // Row k gets item k, so the values all differ and a ranking passes its check against
        // repeats: a question 5 with seven lists yields "5,1,1", "5,2,2" up to "5,7,7". Rows
        // without an option and free-text rows are skipped, as they have no list to fill.
        for (int k = 1; k <= AnswerRowCount; ++k)
            if (!q.Option(k).empty() && !IsFreeText(q.Option(k)))
                lines << QStringLiteral("%1,%2,%2").arg(i + 1).arg(k);
    }
    return lines;
}

// Goes forward with Next to the question at a 1-based position; every step must pass its checks.
bool Reach(int position)
{
    // CurrentQuestion counts from 0 while positions count from 1. For position 1 the loop does
    // nothing, so the screen is what Show alone produced.
    while (CurrentQuestion + 1 < position) {
        // A refused Next leaves CurrentQuestion where it was. Comparing with the old value ends
        // the loop in that case, where it would otherwise click forever.
        const int before = CurrentQuestion;
        ClickButton(AnswersForm->NextBut);
        if (CurrentQuestion != before + 1)
            return false;
    }
    // False as well when the form already stands past the position, since this function never goes
    // back.
    return CurrentQuestion + 1 == position;
}

QTextEdit* MemoWidget() { return Widget<QTextEdit>(OtvetForm->OtvetMemo); }

// One step of a respondent, as written in the tables:
//   "3"       click the check box of row 3
//   "2=3"     pick the third item of row 2's list
//   "6:text"  click row 6, type the text into the free-text dialog and press "Сохранить"
//   "6~text"  click row 6, paste the text (it may hold line breaks) and close the dialog by its close box
//   "6!text"  toggle row 6 with the space bar, type the text into the free-text dialog and press "Сохранить"
//   ">", "<"  press Next or Previous
void Act(const QString& step, ModalHelper& modals)
{
    if (step == u">"_s) {
        ClickButton(AnswersForm->NextBut);
        return;
    }
    if (step == u"<"_s) {
        ClickButton(AnswersForm->PrevBut);
        return;
    }
    // Leading digits are counted rather than taking one character, because rows go up to two
    // digits: "12=3" splits into row 12 and the rest "=3".
    qsizetype digits = 0;
    while (digits < step.size() && step[digits].isDigit())
        ++digits;
    // A step without leading digits gives 0 here and is turned down by the range check that
    // follows.
    const int row = step.left(digits).toInt();
    QVERIFY2(row >= 1 && row <= AnswerRowCount, qPrintable(step));
    const QString rest = step.mid(digits);
    ui::CheckBox& radio = AnswersForm->AnswerRadio(row);
    if (rest.isEmpty()) {
        ClickCheckBox(radio);
    } else if (rest.startsWith(u'=')) {
        // The table counts items from 1 and the list from 0, so "2=3" picks index 2 in row 2.
        PickItem(AnswersForm->AnswerBox(row), rest.mid(1).toInt() - 1);
    } else if (rest.startsWith(u':')) {
        const QString text = rest.mid(1);
        // The reply is queued before the click, since the click opens the dialog and returns after
        // it has been closed. The text may be empty: "5!" in the space bar branch likewise types
        // nothing and just saves.
        Press(modals, Save, [text](QWidget*) { TypeText(MemoWidget(), text); });
        ClickCheckBox(radio);
    } else if (rest.startsWith(u'~')) {
        const QString text = rest.mid(1);
        // Pasting puts a line break into the field in one go, and leaving by the close box takes a
        // different way out of the dialog than its save button. The text is expected to be kept
        // all the same.
        modals.ThenClose([text](QWidget*) {
            QGuiApplication::clipboard()->setText(text);
            MemoWidget()->paste();
        });
        ClickCheckBox(radio);
    } else if (rest.startsWith(u'!')) {
        const QString text = rest.mid(1);
        Press(modals, u"Сохранить"_s, [text](QWidget*) { TypeText(MemoWidget(), text); });
        // The key goes straight to the check box widget, so the row is toggled without a mouse
        // click and has to open the dialog on that path too.
        QTest::keyClick(Widget<QCheckBox>(radio), Qt::Key_Space);
    } else {
        QFAIL(qPrintable(u"unknown step "_s + step));
    }
}

void ActAll(const QStringList& steps, ModalHelper& modals)
{
    for (const QString& step : steps) {
        Act(step, modals);
        // QVERIFY2 and QFAIL return just from Act, not from its caller. Without this test the
        // remaining steps would still be played on a screen in an unexpected state.
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

// Each test takes its rows from the function of the same name ending in _data, where there is one.
// The usual course is Open with passing answers for the earlier questions, Reach, the steps, a
// snapshot of list and screen, one button click, and a comparison. The form, CurrentQuestion and
// ResultLines are global, so tests share them and Open has to reset them.
class TestAnswers : public ProgramTest {
    Q_OBJECT
private slots:
    // This slot hides the one in the base class, so the base version is called explicitly, and it
    // runs before the fixtures are installed.
    void initTestCase()
    {
        ProgramTest::initTestCase();
        fixtures::Install();
    }
    void cleanup()
    {
        // QtTest runs this after each data row, including a failed one that left the form open.
        // The form is closed before the base class cleans up.
        if (FormVisible())
            AnswersForm->Close();
        ProgramTest::cleanup();
    }

    // Stored lines put back on the screen when their question is shown.
    void restore_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("screen");
        QTest::addColumn<QString>("memo");

        // Held as int because a value streamed into a row must have the type declared for its
        // column.
        const int positions = fixtures::Positions;
        QTest::newRow("12,3,1 ticks row 3") << positions << 12 << QStringList{"12,3,1"} << QStringList{"3"} << "";
        QTest::newRow("27,2,3 chooses the third item of row 2")
            << positions << 27 << QStringList{"27,2,3"} << QStringList{"2=3"} << "";
        // Just the first two commas separate fields; everything after the second is text.
        // "5,6,далеко, долго" is question 5, row 6 and the text "далеко, долго".
        QTest::newRow("free text with commas comes back whole")
            << positions << 5 << QStringList{"5,6,далеко, долго"} << QStringList{"6"} << "далеко, долго";
        QTest::newRow("free text beginning with a comma")
            << positions << 5 << QStringList{"5,2,1", "5,6,,далеко"} << QStringList{"2", "6"} << ",далеко";
        QTest::newRow("5,6, ticks the row and leaves the dialog empty")
            << positions << 5 << QStringList{"5,6,"} << QStringList{"6"} << "";
        // For a check-box row the value is not looked at: an empty value and 7 both tick it.
        QTest::newRow("any value ticks an ordinary row")
            << positions << 12 << QStringList{"12,2,", "12,4,7"} << QStringList{"2", "4"} << "";
        // The valid line stands last on purpose: row 3 is ticked only if the unusable lines before
        // it are passed over without ending the reading.
        QTest::newRow("rows outside 1..14 are ignored")
            << positions << 12 << QStringList{"12,0,1", "12,15,1", "12,99,1", "12,-1,1", "12,,1", "12,x,1", "12,3,1"}
            << QStringList{"3"} << "";
        // Rows 6 and 14 are within the range, but question 12 offers no option there, so the range
        // check alone is not enough.
        QTest::newRow("a row without an option is ignored")
            << positions << 12 << QStringList{"12,6,1", "12,14,1"} << QStringList{} << "";
        QTest::newRow("question 1 takes neither 12,3,1 nor the header line 1")
            << positions << 1 << QStringList{"12,3,1", "13,1,1"} << QStringList{} << "";
        QTest::newRow("question 12 takes no line of question 1 or 2")
            << positions << 12 << QStringList{"1,2,1", "2,3,1", "121,4,1"} << QStringList{} << "";
        // A click on row 2 would bring the rule for single choice into play. Restoring must not,
        // so both ticks stay as stored.
        QTest::newRow("no rule runs: two rows of a single-choice question stay ticked")
            << positions << 12 << QStringList{"12,1,1", "12,2,1"} << QStringList{"1", "2"} << "";
        // The ranks are shuffled, so a mix-up of row and item numbers would show. Row 8 is a
        // free-text row and therefore appears as a plain tick, with its text in the memo.
        QTest::newRow("every rank comes back")
            << int(fixtures::Kinds) << 5
            << QStringList{"5,1,3", "5,2,1", "5,3,7", "5,4,2", "5,5,6", "5,6,4", "5,7,5", "5,8,свое"}
            << QStringList{"1=3", "2=1", "3=7", "4=2", "5=6", "6=4", "7=5", "8"} << "свое";
        QTest::newRow("follow-up of a single-choice question")
            << int(fixtures::Kinds) << 1 << QStringList{"1,2,1", "1,7,потому что"} << QStringList{"2", "7"}
            << "потому что";
    }
    void restore()
    {
        QFETCH(int, code);
        QFETCH(int, position);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, screen);
        QFETCH(QString, memo);

        ModalHelper modals;
        // The lines under test follow those that carry the form past the earlier questions, so
        // they are read after real navigation with Next and not just after opening.
        Open(code, AnswersBefore(code, position) + stored);
        QVERIFY(Reach(position));
        QCOMPARE(Screen(), screen);
        QCOMPARE(Memo(), memo);
        // Restoring is the program's doing: no free-text dialog and no message opens.
        QVERIFY(modals.Seen().empty());
    }

    // What a screen leaves in the result list, and what comes back on return to it.
    void captureAndReturn_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("block");
        QTest::addColumn<QStringList>("screen");
        QTest::addColumn<QString>("memo");

        const int positions = fixtures::Positions;
        const int kinds = fixtures::Kinds;
        QTest::newRow("ordinary row, forward")
            << positions << 12 << QStringList{"3"} << true << QStringList{"12,3,1"} << QStringList{"3"} << "";
        QTest::newRow("ordinary row, backward")
            << positions << 12 << QStringList{"5"} << false << QStringList{"12,5,1"} << QStringList{"5"} << "";
        // The lists are filled in the order 2, 1, 3, yet the block comes out by row number.
        QTest::newRow("rating grid") << positions << 27 << QStringList{"2=3", "1=1", "3=6"} << true
                                     << QStringList{"27,1,1", "27,2,3", "27,3,6"} << QStringList{"1=1", "2=3", "3=6"}
                                     << "";
        // Next would refuse this screen because lists are still empty. Previous runs no such check
        // and stores what there is.
        QTest::newRow("half-filled rating grid left backward")
            << positions << 27 << QStringList{"2=3"} << false << QStringList{"27,2,3"} << QStringList{"2=3"} << "";
        QTest::newRow("rows in ascending order") << positions << 5 << QStringList{"4", "2"} << true
                                                 << QStringList{"5,2,1", "5,4,1"} << QStringList{"2", "4"} << "";
        QTest::newRow("free text with commas")
            << positions << 5 << QStringList{"1", "6:далеко, долго"} << true
            << QStringList{"5,1,1", "5,6,далеко, долго"} << QStringList{"1", "6"} << "далеко, долго";
        QTest::newRow("free text beginning with a comma")
            << positions << 5 << QStringList{"6:,далеко"} << false << QStringList{"5,6,,далеко"} << QStringList{"6"}
            << ",далеко";
        QTest::newRow("free text given after the space bar")
            << positions << 5 << QStringList{"6!далеко"} << true << QStringList{"5,6,далеко"} << QStringList{"6"}
            << "далеко";
        // The break is dropped with nothing put in its place, so "далеко" and "долго" run
        // together. This keeps the answer on one line of the result list.
        QTest::newRow("line break left by the close box is joined")
            << positions << 5 << QStringList{"6~далеко\nдолго"} << true << QStringList{"5,6,далекодолго"}
            << QStringList{"6"} << "далекодолго";
        QTest::newRow("ranks and free text")
            << kinds << 5 << QStringList{"1=3", "2=1", "3=7", "4=2", "5=6", "6=4", "7=5", "8:свое"} << true
            << QStringList{"5,1,3", "5,2,1", "5,3,7", "5,4,2", "5,5,6", "5,6,4", "5,7,5", "5,8,свое"}
            << QStringList{"1=3", "2=1", "3=7", "4=2", "5=6", "6=4", "7=5", "8"} << "свое";
        QTest::newRow("single choice with its follow-up")
            << kinds << 1 << QStringList{"3", "7:потому что"} << true << QStringList{"1,3,1", "1,7,потому что"}
            << QStringList{"3", "7"} << "потому что";
        // Going forward, rows 1 and 2 together are refused with a message; going back, both are
        // stored and both return.
        QTest::newRow("contradictory answers left backward")
            << kinds << 6 << QStringList{"1", "2"} << false << QStringList{"6,1,1", "6,2,1"} << QStringList{"1", "2"}
            << "";
    }
    void captureAndReturn()
    {
        QFETCH(int, code);
        QFETCH(int, position);
        QFETCH(QStringList, steps);
        QFETCH(bool, forward);
        QFETCH(QStringList, block);
        QFETCH(QStringList, screen);
        QFETCH(QString, memo);

        ModalHelper modals;
        Open(code, AnswersBefore(code, position));
        QVERIFY(Reach(position));
        ActAll(steps, modals);
        // Fails if a step that should have opened the free-text dialog did not, because its queued
        // reply is then still waiting.
        QVERIFY(modals.AllAnswered());

        ClickButton(forward ? AnswersForm->NextBut : AnswersForm->PrevBut);
        QCOMPARE(CurrentQuestion + 1, forward ? position + 1 : position - 1);
        // The tail of the list must be the new block, and the next comparison, over the whole
        // list, shows that no older line of this question is left further up.
        QCOMPARE(Lines().mid(Lines().size() - block.size()), block);
        QCOMPARE(Block(position), block);

        // When the first move was backward, this is a Next on the question before, which has to
        // pass its own checks. AnswersBefore has stored an answer for it.
        ClickButton(forward ? AnswersForm->PrevBut : AnswersForm->NextBut);
        QCOMPARE(CurrentQuestion + 1, position);
        QCOMPARE(Screen(), screen);
        QCOMPARE(Memo(), memo);
        // Showing a question does not take its lines out of the list. Their place at the end is
        // not checked again, because leaving the neighbouring question can put its block behind
        // them.
        QCOMPARE(Block(position), block);
        QCOMPARE(modals.Unexpected(), 0);
    }

    // Each leaving of a question moves its block, unchanged, to the end of the list.
    void backAndForthMovesBlocks()
    {
        ModalHelper modals;
        const QStringList header{"05.09.2024", QString::number(fixtures::Kinds), "1", "1"};
        // Question 3 has two lines, which shows that a block moves as a whole and keeps its inner
        // order.
        const QString q1 = u"1,4,1"_s, q2 = u"2,1,1"_s, q3a = u"3,2,1"_s, q3b = u"3,5,другое мнение"_s;
        Open(fixtures::Kinds, {q1, q2, q3a, q3b});

        struct Move {
            const char* button;
            int question;
            QStringList lines;
        };
        // Each row gives the button, the question reached and the whole list afterwards. From q1
        // q2 q3a q3b, Next on question 1 gives q2 q3a q3b q1; Next on question 2 gives q3a q3b q1
        // q2; Previous on question 3 then restores the starting order.
        const Move moves[] = {
            {">", 2, header + QStringList{q2, q3a, q3b, q1}}, {">", 3, header + QStringList{q3a, q3b, q1, q2}},
            {"<", 2, header + QStringList{q1, q2, q3a, q3b}}, {">", 3, header + QStringList{q1, q3a, q3b, q2}},
            {">", 4, header + QStringList{q1, q2, q3a, q3b}},
        };
        for (const Move& move : moves) {
            Act(QString::fromLatin1(move.button), modals);
            QCOMPARE(CurrentQuestion + 1, move.question);
            QCOMPARE(Lines(), move.lines);
            // Question 3 is reached twice, with its lines at different places in the list, and
            // must look the same both times.
            if (move.question == 3) {
                QCOMPARE(Screen(), (QStringList{"2", "5"}));
                QCOMPARE(Memo(), u"другое мнение"_s);
            }
        }
        QVERIFY(modals.Seen().empty());
    }

    // The backward way is the one to test here, since Next refuses a question with nothing ticked.
    void backwardLeaveWithNothingTickedRemovesLines()
    {
        ModalHelper modals;
        Open(fixtures::Kinds, AnswersBefore(fixtures::Kinds, 3) + QStringList{"3,2,1", "3,5,другое мнение"});
        QVERIFY(Reach(3));
        QCOMPARE(Screen(), (QStringList{"2", "5"}));
        // Both rows are already ticked, so these clicks untick them. Unticking the free-text row
        // must not open the dialog, which the last check of this test confirms.
        ActAll({"2", "5"}, modals);
        QCOMPARE(Screen(), QStringList());

        ClickButton(AnswersForm->PrevBut);
        QCOMPARE(CurrentQuestion, 1);
        QCOMPARE(Block(3), QStringList());
        ClickButton(AnswersForm->NextBut);
        QCOMPARE(CurrentQuestion, 2);
        QCOMPARE(Screen(), QStringList());
        // The old text must be gone as well, or it could come back the next time the row is
        // ticked.
        QCOMPARE(Memo(), QString());
        QVERIFY(modals.Seen().empty());
    }

    // Next on a screen prepared by the steps: either the check's message, or the way on.
    void nextChecks_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message"); // empty: the checks pass

        const int kinds = fixtures::Kinds;
        const QStringList none;
        // Kinds: 1 single choice with "Почему?" in row 7, 2 single choice with free text in row 3, 3 multiple
        // choice with free text in row 5, 4 rating grid of 3 rows, 5 ranking of 7 rows and free text in row 8,
        // 6 no-or-yes with free text in row 4, 7 multiple choice, 8 closing remarks.
        QTest::newRow("single: nothing") << kinds << 1 << none << none << ChooseAnswer;
        QTest::newRow("single: one row") << kinds << 1 << none << QStringList{"2"} << "";
        // A follow-up text alone counts as an answer; no other row has to be ticked with it.
        QTest::newRow("single: only the follow-up") << kinds << 1 << none << QStringList{"7:потому что"} << "";
        QTest::newRow("single: the free-text alternative") << kinds << 2 << none << QStringList{"3:в кружке"} << "";
        QTest::newRow("multi: nothing") << kinds << 3 << none << none << ChooseAnswer;
        QTest::newRow("multi: two rows") << kinds << 3 << none << QStringList{"1", "3"} << "";
        QTest::newRow("multi: only free text") << kinds << 3 << none << QStringList{"5:свое"} << "";
        // Saving the dialog without any text leaves the question unanswered.
        QTest::newRow("multi: free-text row ticked from the keyboard, saved empty")
            << kinds << 3 << none << QStringList{"5!"} << ChooseAnswer;
        // The stored line ticks row 1 and the step unticks it again. The check must go by the
        // screen and not by the line that was read in.
        QTest::newRow("multi: stored answer unticked")
            << kinds << 3 << QStringList{"3,1,1"} << QStringList{"1"} << ChooseAnswer;
        QTest::newRow("scale: nothing") << kinds << 4 << none << none << ChooseEveryList;
        QTest::newRow("scale: one list left") << kinds << 4 << none << QStringList{"1=1", "3=2"} << ChooseEveryList;
        QTest::newRow("scale: stored lists incomplete")
            << kinds << 4 << QStringList{"4,1,2", "4,2,3"} << none << ChooseEveryList;
        // Rows 1 and 2 both take item 1. A rating grid allows that, while a ranking answers it
        // with NoRepeats.
        QTest::newRow("scale: every list, items may repeat")
            << kinds << 4 << none << QStringList{"1=1", "2=1", "3=6"} << "";
        // The other lists are derived from this one. oneEmpty has rows 1 to 6; repeated adds
        // "7=1", so all seven are filled but item 1 occurs twice; emptyAndRepeated has rows 1 to 5
        // and "6=1", so row 7 is empty and item 1 repeats as well.
        const QStringList ranks{"1=1", "2=2", "3=3", "4=4", "5=5", "6=6", "7=7"};
        QStringList oneEmpty = ranks;
        oneEmpty.removeLast();
        QStringList repeated = oneEmpty;
        repeated << "7=1";
        QStringList emptyAndRepeated = oneEmpty.mid(0, 5);
        emptyAndRepeated << "6=1";
        QTest::newRow("rank: all differ") << kinds << 5 << none << ranks << "";
        QTest::newRow("rank: all differ, free text ticked")
            << kinds << 5 << none << ranks + QStringList{"8:свое"} << "";
        QTest::newRow("rank: nothing") << kinds << 5 << none << none << ChooseEveryList;
        QTest::newRow("rank: one list empty") << kinds << 5 << none << oneEmpty << ChooseEveryList;
        // Free text does not stand in for a missing rank.
        QTest::newRow("rank: one list empty, free text ticked")
            << kinds << 5 << none << oneEmpty + QStringList{"8:свое"} << ChooseEveryList;
        QTest::newRow("rank: empty list is reported before the repeat")
            << kinds << 5 << none << emptyAndRepeated << ChooseEveryList;
        QTest::newRow("rank: repeat") << kinds << 5 << none << repeated << NoRepeats;
        QTest::newRow("rank: repeat, free text ticked")
            << kinds << 5 << none << repeated + QStringList{"8:свое"} << NoRepeats;
        QTest::newRow("rank: stored repeat")
            << kinds << 5 << QStringList{"5,1,2", "5,2,2", "5,3,3", "5,4,4", "5,5,5", "5,6,6", "5,7,7"} << none
            << NoRepeats;
        QTest::newRow("no-or-yes: nothing") << kinds << 6 << none << none << ChooseAnswer;
        QTest::newRow("no-or-yes: no alone") << kinds << 6 << none << QStringList{"1"} << "";
        QTest::newRow("no-or-yes: yes rows") << kinds << 6 << none << QStringList{"2", "3"} << "";
        QTest::newRow("no-or-yes: yes with free text") << kinds << 6 << none << QStringList{"2", "4:другое"} << "";
        QTest::newRow("no-or-yes: no with yes") << kinds << 6 << none << QStringList{"1", "3"} << Exclusive;
        // The yes comes first and the no second, the reverse of the row above, so the conflict
        // must be found whatever the order of the clicks.
        QTest::newRow("no-or-yes: no with free-text yes")
            << kinds << 6 << none << QStringList{"4:другое", "1"} << Exclusive;
        QTest::newRow("no-or-yes: stored no, yes added")
            << kinds << 6 << QStringList{"6,1,1"} << QStringList{"2"} << Exclusive;

        const int pair8 = fixtures::PairAt8, pair9 = fixtures::PairAt9;
        // Messages are compared letter for letter, so the full stop after "9б" in the second text
        // and its absence in the first both matter.
        const QString message8 = u"На вопросы 8а или 8б должен быть хотя бы один ответ"_s;
        const QString message9 = u"На вопросы 9а или 9б. должен быть хотя бы один ответ"_s;
        // The first question of a pair may be left empty, because the check falls due on the
        // second one.
        QTest::newRow("pair: nothing on 8а leads to 8б") << pair8 << 8 << none << none << "";
        // The ">" among the steps already goes from position 8 to 9, so the Next under test is
        // pressed on 8б.
        QTest::newRow("pair: nothing on 8а or 8б") << pair8 << 8 << none << QStringList{">"} << message8;
        QTest::newRow("pair: nothing on 9а or 9б") << pair9 << 9 << none << QStringList{">"} << message9;
        QTest::newRow("pair: 8а answered") << pair8 << 8 << none << QStringList{"1", ">"} << "";
        QTest::newRow("pair: 8а only free text") << pair8 << 8 << none << QStringList{"3:свой вариант", ">"} << "";
        QTest::newRow("pair: 8б answered") << pair8 << 8 << none << QStringList{">", "2"} << "";
        QTest::newRow("pair: 9а and 9б answered") << pair9 << 9 << none << QStringList{"1", "2", ">", "1"} << "";
        // Row 1 is ticked, stored by Next, shown again by Previous, unticked and left once more.
        // The second leaving must remove the stored line, or the check on 8б would still find an
        // answer.
        QTest::newRow("pair: 8а unticked on a second visit")
            << pair8 << 8 << none << QStringList{"1", ">", "<", "1", ">"} << message8;

        // Position 7 of Kinds and position 44 of the catalogue's questionnaire 28 stand before closing remarks.
        const QString messageKinds = u"На вопросы 7. или ан должен быть хотя бы один ответ"_s;
        const QString message28 = u"На вопросы 44. или ани должен быть хотя бы один ответ"_s;
        QTest::newRow("closing remarks: nothing before them leads to them") << kinds << 7 << none << none << "";
        QTest::newRow("closing remarks: nothing on either") << kinds << 7 << none << QStringList{">"} << messageKinds;
        QTest::newRow("closing remarks: question before answered") << kinds << 7 << none << QStringList{"2", ">"} << "";
        QTest::newRow("closing remarks answered") << kinds << 7 << none << QStringList{">", "1:спасибо"} << "";
        // Getting here takes 43 presses of Next, so this row also shows that AnswersBefore fits
        // the first 43 questions of the catalogue's questionnaire.
        QTest::newRow("catalogue: last statement left empty") << 28 << 44 << none << none << "";
        QTest::newRow("catalogue: nothing on the last statement or the remarks")
            << 28 << 44 << none << QStringList{">"} << message28;
        QTest::newRow("catalogue: last statement answered") << 28 << 44 << none << QStringList{"3", ">"} << "";
    }
    void nextChecks()
    {
        QFETCH(int, code);
        QFETCH(int, position);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);

        TempCurrentFolder folder; // a wrong reply to an unexpected saving question writes nothing here
        ModalHelper modals;
        Open(code, AnswersBefore(code, position) + stored);
        QVERIFY(Reach(position));
        ActAll(steps, modals);
        QVERIFY(modals.AllAnswered());
        // No message may have come up during the steps, so whatever is seen later belongs to the
        // final Next.
        QVERIFY(Boxes(modals).isEmpty());

        // Taken after the steps, because a ">" among them moves the form on from the position
        // reached first.
        const int question = CurrentQuestion;
        const bool last = question == LastQuestion;
        const QStringList lines = Lines();
        const QStringList screen = Screen();
        // One reply is queued for a check's message and one for the saving question. When Next
        // should simply go on, nothing is queued, and any window counts as unexpected.
        if (!message.isEmpty())
            Press(modals, Ok);
        else if (last)
            Press(modals, Cancel); // saving is another test's
        ClickButton(AnswersForm->NextBut);
        QVERIFY(modals.AllAnswered());

        if (!message.isEmpty()) {
            QCOMPARE(Boxes(modals), QStringList{Box(Careful, message)});
            QCOMPARE(CurrentQuestion, question);
            // A refused Next must stop before capture: the answers on screen are not yet written
            // to the list.
            QCOMPARE(Lines(), lines);
            QCOMPARE(Screen(), screen);
        } else if (last) {
            // The last question has nowhere to go on to, so passing its checks shows as the saving
            // question, and Отмена keeps the form there. The list is not compared here, because
            // the answers have been captured by then.
            QCOMPARE(Boxes(modals), QStringList{Box(SaveCaption, SaveQuestion)});
            QCOMPARE(CurrentQuestion, question);
        } else {
            QCOMPARE(Boxes(modals), QStringList());
            QCOMPARE(CurrentQuestion, question + 1);
        }
        QVERIFY(FormVisible());
        QCOMPARE(modals.Unexpected(), 0);
        QVERIFY(folder.Files().empty());
    }

    void saving_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("ok");

        QTest::newRow("Отмена on closing remarks")
            << int(fixtures::Kinds) << QStringList{"1:спасибо за анкету"} << false;
        // This question is first and last at once, so the saving question comes at the very first
        // Next.
        QTest::newRow("Отмена on a one-question questionnaire")
            << int(fixtures::OneQuestion) << QStringList{"2"} << false;
        QTest::newRow("ОК on a one-question questionnaire") << int(fixtures::OneQuestion) << QStringList{"2"} << true;
    }
    void saving()
    {
        QFETCH(int, code);
        QFETCH(QStringList, steps);
        QFETCH(bool, ok);

        TempCurrentFolder folder;
        ModalHelper modals;
        // The number of records is also the 1-based position of the last question.
        const int last = int(fixtures::Source(code)->Records.size());
        Open(code, AnswersBefore(code, last));
        QVERIFY(Reach(last));
        ActAll(steps, modals);
        const QStringList screen = Screen();
        const QString memo = Memo();

        QString labelWhileAsked;
        // The caption has to be read while the box is open: after Отмена the question's text is
        // put back, and after ОК the form is closed.
        Press(modals, ok ? Ok : Cancel,
              [&labelWhileAsked](QWidget*) { labelWhileAsked = Q(AnswersForm->AnswerLabel.Caption()); });
        ClickButton(AnswersForm->NextBut);
        QVERIFY(modals.AllAnswered());
        QCOMPARE(Boxes(modals), QStringList{Box(SaveCaption, SaveQuestion)});
        QCOMPARE(labelWhileAsked, Thanks);

        // ОК closes the form and leaves exactly one file, so there is no screen left to compare.
        if (ok) {
            QVERIFY(!FormVisible());
            QCOMPARE(folder.Files().size(), std::size_t(1));
            return;
        }
        QVERIFY(FormVisible());
        QCOMPARE(CurrentQuestion, int(LastQuestion));
        // Отмена must undo the thanks on the label and leave the button with its caption for the
        // last question.
        QCOMPARE(Q(AnswersForm->AnswerLabel.Caption()), Q(QuestionAt(LastQuestion).Text()));
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), Finish);
        QCOMPARE(Screen(), screen);
        QCOMPARE(Memo(), memo);
        // Capture comes before the question is asked and is not undone by Отмена. No line for this
        // question was stored at the start, so what is found here was written by that Next.
        QVERIFY(!Block(last).isEmpty());
        QVERIFY(folder.Files().empty());
    }

    void exitButton_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("ok");

        QTest::newRow("ОК on the first question") << 1 << true;
        QTest::newRow("Отмена on the first question") << 1 << false;
        QTest::newRow("ОК on a later question") << 3 << true;
        QTest::newRow("Отмена on a later question") << 3 << false;
        QTest::newRow("Отмена on the last question") << 8 << false;
    }
    void exitButton()
    {
        QFETCH(int, position);
        QFETCH(bool, ok);

        TempCurrentFolder folder;
        ModalHelper modals;
        Open(fixtures::Kinds, AnswersBefore(fixtures::Kinds, position));
        QVERIFY(Reach(position));
        QCOMPARE(AnswersForm->PrevBut.Enabled(), position != 1);
        if (position == 1) {
            // Disabled on the first question: a click changes nothing.
            ClickButton(AnswersForm->PrevBut);
            QCOMPARE(CurrentQuestion, 0);
        }
        // This click is made after arrival and has not been captured, so the snapshot of the list
        // below does not depend on it.
        ActAll({"2"}, modals);
        const QStringList lines = Lines();
        const QStringList screen = Screen();
        const QString next = Q(AnswersForm->NextBut.Caption());

        // Filled from inside the callback, since the buttons are disabled just while the warning
        // is open and are enabled again by the time the click returns.
        QList<bool> enabledWhileAsked;
        Press(modals, ok ? Ok : Cancel, [&enabledWhileAsked](QWidget*) {
            enabledWhileAsked = {AnswersForm->PrevBut.Enabled(), AnswersForm->NextBut.Enabled(),
                                 AnswersForm->ExitBut.Enabled()};
        });
        ClickButton(AnswersForm->ExitBut);
        QVERIFY(modals.AllAnswered());
        QCOMPARE(Boxes(modals), QStringList{Box(ExitCaption, ExitWarning)});
        QCOMPARE(enabledWhileAsked, (QList<bool>{false, false, false}));
        // All three buttons are enabled afterwards, Previous too, even on the first question where
        // it was disabled before.
        QVERIFY(AnswersForm->PrevBut.Enabled());
        QVERIFY(AnswersForm->NextBut.Enabled());
        QVERIFY(AnswersForm->ExitBut.Enabled());
        // Exit neither captures the screen nor drops stored lines, whichever reply is given.
        QCOMPARE(Lines(), lines);
        QVERIFY(folder.Files().empty());

        if (ok) {
            QVERIFY(!FormVisible());
            return;
        }
        QVERIFY(FormVisible());
        QCOMPARE(CurrentQuestion + 1, position);
        QCOMPARE(Screen(), screen);
        // The caption is compared with its earlier value because it depends on the position; the
        // last question has one of its own.
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), next);
        if (position == 1) {
            // Enabled now on the first question, Previous still does nothing there, not even capture.
            ClickButton(AnswersForm->PrevBut);
            QCOMPARE(CurrentQuestion, 0);
            QCOMPARE(Lines(), lines);
            QCOMPARE(Screen(), screen);
        }
        QCOMPARE(modals.Unexpected(), 0);
    }

    void closeBoxClosesWithoutMessageOrSaving()
    {
        TempCurrentFolder folder;
        ModalHelper modals;
        Open(fixtures::Kinds, AnswersBefore(fixtures::Kinds, 2));
        QVERIFY(Reach(2));
        ActAll({"1"}, modals);
        const QStringList lines = Lines();

        // Closes the window itself instead of pressing Exit, so the warning that Exit gives must
        // not appear. close() returns true only if the window accepted it.
        QVERIFY(Widget(*AnswersForm)->close());
        QVERIFY(!FormVisible());
        QVERIFY(modals.Seen().empty());
        // The tick on question 2 is not captured, while the line stored for question 1 stays in
        // the list.
        QCOMPARE(Lines(), lines);
        QVERIFY(folder.Files().empty());
    }
};

// Supplies main with the application object the widgets need. The generated moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestAnswers)
#include "tst_answers.moc"
