// The program for a person who uses the keyboard alone or a screen reader: a box toggled with the space bar follows
// the rule of a click, a questionnaire of every family is answered and saved with keys alone, the focus is drawn
// once the keyboard is used, and Qt's accessibility interface names every answer row by its label, describes the
// first one by the question and exposes the dialogs' captions and texts.
#include "support/Fixtures.h"
#include "support/ModalHelper.h"
#include "support/Program.h"
#include "support/Validation.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>
#include <QTextEdit>

#include <map>

using namespace testing;
using namespace Qt::StringLiterals;

namespace {

QWidget* Focused() { return QApplication::focusWidget(); }

void Activate(QWidget* window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The offscreen platform keeps a window shown again active without telling the widgets.
    if (!window->isActiveWindow())
        QApplication::setActiveWindow(window);
    QVERIFY(window->isActiveWindow());
}

// The offscreen platform has no window manager: a window that opens is not activated, nor is the one below a modal
// window that closes. This does what a window manager does before a person's key reaches the program.
void AsAWindowManager()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window && !Focused())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w))
                window = w;
    if (window && !window->isActiveWindow())
        Activate(window);
}

// A key as a person presses it: to whatever has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    AsAWindowManager();
    QWidget* focus = Focused();
    QVERIFY2(focus, "nothing has the focus");
    QTest::keyClick(focus, key, modifiers);
}

void PressTimes(Qt::Key key, int times)
{
    for (int i = 0; i < times && !QTest::currentTestFailed(); ++i)
        Press(key);
}

// Tab until the control has the focus; a control that Tab never reaches fails the test.
void TabTo(const ui::Control& control)
{
    QWidget* target = Widget(control);
    for (int presses = 0; presses < 40 && Focused() != target && !QTest::currentTestFailed(); ++presses)
        Press(Qt::Key_Tab);
    QVERIFY2(Focused() == target, qPrintable(u"Tab does not reach "_s + QString::fromStdString(control.Name())));
}

// Tab to the check box of the row and press the space bar.
void SpaceOn(int row)
{
    TabTo(AnswersForm->AnswerRadio(row));
    if (!QTest::currentTestFailed())
        Press(Qt::Key_Space);
}

QString TickedRows()
{
    QStringList rows;
    for (int k = 1; k <= AnswerRowCount; ++k)
        if (AnswersForm->AnswerRadio(k).Checked())
            rows << QString::number(k);
    return rows.join(u',');
}

QTextEdit* MemoWidget() { return Widget<QTextEdit>(OtvetForm->OtvetMemo); }

// Answers the free-text dialog with keys: "Сохранить:text" types the text into the memo, which has the focus,
// then Tab goes to "Сохранить" and the space bar presses it; "Отмена" is one more Tab away. Enter on the way
// types nothing.
void AnswerDialog(const QString& reply)
{
    AsAWindowManager();
    QCOMPARE(Focused(), static_cast<QWidget*>(MemoWidget()));
    const QString button = reply.section(u':', 0, 0);
    TypeText(Focused(), reply.section(u':', 1));
    Press(Qt::Key_Return);
    Press(Qt::Key_Tab);
    if (button == texts::Cancel)
        Press(Qt::Key_Tab);
    QCOMPARE(qobject_cast<QPushButton*>(Focused())->text(), button);
    Press(Qt::Key_Space);
}

// What a modal window showed: the dialog's caption and the memo's text, or a message box's caption and text.
QString Shown(QWidget* window)
{
    if (auto* box = qobject_cast<QMessageBox*>(window))
        return box->windowTitle() + u": "_s + box->text();
    return window->windowTitle() + u" | "_s + MemoWidget()->toPlainText();
}

// The questionnaire form shown without a modal loop, for one question of a questionnaire.
class Screen {
public:
    Screen(int code, int question)
    {
        ResultLines = std::make_unique<std::vector<std::u16string>>();
        AnketaCode = static_cast<unsigned char>(code);
        AnswersForm->Show();
        Activate(Widget(*AnswersForm));
        CurrentQuestion = question;
        AnswersForm->ShowQuestion();
    }
    ~Screen() { AnswersForm->Close(); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

// A fresh window draws no focus until a key is pressed in it; a test that looks at the focus starts from there.
void ForgetKeyboard(QWidget* window) { window->setAttribute(Qt::WA_KeyboardFocusChange, false); }

// The pixels of the focus colour in a control's picture: how many, the ring's thickness (the longest run across it
// in the middle row or column) and, given the picture without the focus, the least contrast of the ring against
// what it covers there.
struct FocusRing {
    int count = 0;
    int thickness = 0;
    double worstContrast = 0;
};
FocusRing FocusPixels(const QImage& image, const QImage* unfocused = nullptr)
{
    const QRgb focus = testing::ToRgb(ui::FocusColour);
    FocusRing ring;
    ring.worstContrast = 21;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (focus & 0xFFFFFF)) {
                ++ring.count;
                if (unfocused)
                    ring.worstContrast =
                        std::min(ring.worstContrast, testing::ContrastRatio(focus, unfocused->pixel(x, y)));
            }
    auto run = [&](int x0, int y0, int dx, int dy) {
        int best = 0, current = 0;
        for (int x = x0, y = y0; x < image.width() && y < image.height(); x += dx, y += dy) {
            current = (image.pixel(x, y) & 0xFFFFFF) == (focus & 0xFFFFFF) ? current + 1 : 0;
            best = std::max(best, current);
        }
        return best;
    };
    ring.thickness = std::min(run(0, image.height() / 2, 1, 0), run(image.width() / 2, 0, 0, 1));
    if (ring.count == 0)
        ring.worstContrast = 0;
    return ring;
}

QAccessibleInterface* Accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
QAccessibleInterface* Accessible(const ui::Control& c) { return Accessible(Widget(c)); }

// The labels the control is labelled by, as AT-SPI relates them.
QStringList LabelledBy(const ui::Control& c)
{
    QStringList labels;
    for (const auto& [label, relation] : Accessible(c)->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    return labels;
}

// What the description of a screen's first answer says: the question, and the comment under it.
QString Question()
{
    const QString question = Widget<QLabel>(AnswersForm->AnswerLabel)->text();
    const QString comment = Widget<QLabel>(AnswersForm->CommentLabel)->text();
    return comment.isEmpty() ? question : question + u'\n' + comment;
}

std::u16string Number(int n) { return Decimal(n); }

// Works the questionnaire form from its first question to the saving with keys alone: Tab to a row, the space bar
// on a check box, Down (or Alt+Down, Down and Enter) on a combo box, Enter for Next, the dialogs and message boxes
// by keys too. It writes down the answer lines the file must hold.
class KeyRespondent {
public:
    explicit KeyRespondent(ModalHelper& modals) : modals_(modals) {}

    void AnswerAll()
    {
        const int count = LastQuestion + 1;
        for (position_ = 1; position_ <= count; ++position_) {
            QCOMPARE(CurrentQuestion, position_ - 1);
            Answer();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(!Widget(*AnswersForm)->isVisible());
    }

    const std::vector<std::u16string>& Lines() const { return lines_; }
    const QStringList& Windows() const { return windows_; }

private:
    const TQuestion& Question() const { return Questions[static_cast<std::size_t>(position_ - 1)]; }

    void Answer()
    {
        const TQuestion& q = Question();
        rows_ = q.OptionCount();
        free_ = 0;
        for (int k = 1; k <= rows_; ++k)
            if (IsFreeText(q.Option(k)))
                free_ = k;
        plain_ = free_ == rows_ ? rows_ - 1 : rows_;
        given_.clear();
        QVERIFY2(q.Kind().size() == 1, "a kind of one character");
        // The first answer control has the focus when a screen opens.
        AsAWindowManager();
        QCOMPARE(Focused(), AnswersForm->AnswerRadio(1).Visible() ? Widget(AnswersForm->AnswerRadio(1))
                                                                  : Widget(AnswersForm->AnswerBox(1)));
        // clang-format off
        switch (q.Kind()[0]) {
        case u'1': Single(); break;
        case u'2': Multi(); break;
        case u'3': Grid(); break;
        case u'4': Ranking(); break;
        case u'5': break; // the second half of a pair, after an answered first half
        case u'6': NoOrYes(); break;
        default: QFAIL("a kind the walk does not answer");
        }
        // clang-format on
        if (QTest::currentTestFailed())
            return;
        for (const auto& [row, value] : given_)
            lines_.push_back(Number(position_) + u"," + Number(row) + u"," + value);
        Leave();
    }

    // Two rows with the space bar: the second clears the first. Beside a follow-up "Почему?" that is given too.
    void Single()
    {
        QVERIFY(plain_ >= 2);
        const int chosen = position_ % plain_ + 1;
        const int other = chosen % plain_ + 1;
        SpaceOn(other);
        SpaceOn(chosen);
        QCOMPARE(TickedRows(), QString::number(chosen));
        given_[chosen] = u"1";
        if (free_ && IsFollowUp(Question().Option(free_)) && position_ % 2 == 0)
            FreeText(u"так удобнее");
    }

    void Multi()
    {
        const int a = position_ % plain_ + 1;
        const int b = (position_ + 2) % plain_ + 1;
        for (int row : {a, b}) {
            SpaceOn(row);
            given_[row] = u"1";
        }
        if (free_ && position_ % 2 == 1)
            FreeText(u"своё, с запятой, и «кавычками»");
    }

    // Every row rated: the first through its open list, the others with Down on the closed box.
    void Grid()
    {
        QVERIFY(free_ == 0);
        for (int row = 1; row <= rows_; ++row) {
            const int item = (row + position_) % AnswersForm->AnswerBox(row).ItemCount();
            Pick(row, item, row == 1);
            given_[row] = Number(item + 1);
        }
    }

    // Ranks from the last to the first; the free-text item with its text.
    void Ranking()
    {
        for (int row = 1; row <= plain_; ++row) {
            Pick(row, plain_ - row, false);
            given_[row] = Number(plain_ - row + 1);
        }
        if (free_)
            FreeText(u"воспитывает самостоятельность");
    }

    // "No" beside a "yes" is refused on Next, with the message box answered by the space bar; then "no" goes.
    void NoOrYes()
    {
        SpaceOn(1);
        SpaceOn(2);
        QCOMPARE(TickedRows(), u"1,2"_s);
        Modal(
            texts::Careful + u": "_s + texts::Exclusive, [] { Press(Qt::Key_Return); },
            [](QWidget*) { Press(Qt::Key_Space); });
        QCOMPARE(CurrentQuestion, position_ - 1);
        SpaceOn(1);
        QCOMPARE(TickedRows(), u"2"_s);
        given_[2] = u"1";
    }

    void Pick(int row, int item, bool openList)
    {
        ui::ComboBox& box = AnswersForm->AnswerBox(row);
        TabTo(box);
        if (QTest::currentTestFailed())
            return;
        if (openList) {
            QAbstractItemView* list = Widget<QComboBox>(box)->view();
            Press(Qt::Key_Down, Qt::AltModifier);
            QVERIFY(list->isVisible());
            for (int presses = 0; presses < 20 && list->currentIndex().row() != item; ++presses)
                Press(Qt::Key_Down);
            Press(Qt::Key_Return);
            QVERIFY(!list->isVisible());
        } else {
            PressTimes(Qt::Key_Down, item + 1);
        }
        QCOMPARE(box.ItemIndex(), item);
    }

    void FreeText(const std::u16string& text)
    {
        const QString typed = Q(text);
        const QString caption = Q(OptionLabel(Question().Option(free_)));
        Modal(
            caption + u" | "_s, [this] { SpaceOn(free_); },
            [typed](QWidget*) { AnswerDialog(texts::Save + u':' + typed); });
        QVERIFY(AnswersForm->AnswerRadio(free_).Checked());
        given_[free_] = text;
    }

    void Leave()
    {
        if (position_ <= LastQuestion) {
            Press(Qt::Key_Return);
            QCOMPARE(CurrentQuestion, position_);
            return;
        }
        Modal(
            texts::SaveCaption + u": "_s + texts::SaveQuestion, [] { Press(Qt::Key_Return); },
            [](QWidget*) { Press(Qt::Key_Return); });
    }

    // An action that opens exactly one modal window, which `answer` answers with keys.
    void Modal(const QString& shown, const std::function<void()>& action, std::function<void(QWidget*)> answer)
    {
        if (QTest::currentTestFailed())
            return;
        const std::size_t seen = modals_.Seen().size();
        QString opened;
        modals_.ThenClose([&opened, answer](QWidget* window) {
            opened = Shown(window);
            answer(window);
        });
        action();
        QVERIFY2(modals_.AllAnswered(), qPrintable(shown));
        QCOMPARE(modals_.Seen().size(), seen + 1);
        QCOMPARE(opened, shown);
        windows_ << shown;
    }

    ModalHelper& modals_;
    int position_ = 0;
    int rows_ = 0;
    int free_ = 0;
    int plain_ = 0;
    std::map<int, std::u16string> given_;
    std::vector<std::u16string> lines_;
    QStringList windows_;
};

// The lines of a saved file, decoded.
QStringList FileLines(const std::string& bytes)
{
    QStringDecoder decoder("windows-1251");
    const QString text = decoder.decode(QByteArray::fromStdString(bytes));
    QStringList lines = text.split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestAccessibility : public ProgramTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramTest::initTestCase();
        fixtures::Install();
    }

    // The space bar on a check box of each kind of question, with the free-text dialog answered by keys.
    // Steps: "3" Tab to row 3 and press the space bar; "=2,5" the ticked rows; "memo:..." the dialog's text.
    void keyboardToggles_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("replies"); // for the dialogs, in order
        QTest::addColumn<QStringList>("opened");  // what each dialog showed: "caption | memo"

        const QStringList none;
        // Kinds 0: single choice, "Текст|Почему?" in row 7.
        QTest::newRow("single: the second row clears the first")
            << 0 << QStringList{"2", "=2", "5", "=5"} << none << none;
        QTest::newRow("single: space on the ticked row leaves it ticked")
            << 0 << QStringList{"5", "5", "=5", "5", "=5"} << none << none;
        QTest::newRow("single: the follow-up asks and clears nothing")
            << 0 << QStringList{"2", "7", "=2,7", "memo:потому что", "4", "=4,7"} << QStringList{"Сохранить:потому что"}
            << QStringList{"Почему? | "};
        QTest::newRow("single: the follow-up unticked asks nothing, keeps its text")
            << 0 << QStringList{"7", "7", "=", "memo:так"} << QStringList{"Сохранить:так"} << QStringList{"Почему? | "};
        // Kinds 1: single choice, "Текст|в другом УДО (указать)" in row 3.
        QTest::newRow("single: the free-text alternative saved clears the others")
            << 1 << QStringList{"1", "3", "=3", "memo:в кружке"} << QStringList{"Сохранить:в кружке"}
            << QStringList{"в другом УДО (указать) | "};
        QTest::newRow("single: the free-text alternative cancelled leaves no row")
            << 1 << QStringList{"1", "3", "=", "memo:"} << QStringList{"Отмена:в школе"}
            << QStringList{"в другом УДО (указать) | "};
        QTest::newRow("single: the free-text alternative saved empty is unticked")
            << 1 << QStringList{"3", "="} << QStringList{"Сохранить"} << QStringList{"в другом УДО (указать) | "};
        // Kinds 2: multiple choice, "Текст|другое" in row 5.
        QTest::newRow("multi: rows toggle on their own")
            << 2 << QStringList{"1", "3", "=1,3", "1", "=3"} << none << none;
        QTest::newRow("multi: the free-text row asks again with its text")
            << 2 << QStringList{"5", "=5", "5", "=", "memo:своё", "5", "=5", "memo:своё"}
            << QStringList{"Сохранить:своё", "Сохранить"} << QStringList{"другое | ", "другое | своё"};
        // Kinds 4: ranking, "Текст|другое(указать)" in row 8 among the combo boxes.
        QTest::newRow("rank: the free-text row among the lists")
            << 4 << QStringList{"8", "=8", "memo:одно"} << QStringList{"Сохранить:одно"}
            << QStringList{"другое(указать) | "};
        // Kinds 5: no or yes; the exclusion is Next's check, the space bar keeps both.
        QTest::newRow("no or yes: no beside yes stays for Next to refuse")
            << 5 << QStringList{"1", "2", "=1,2", "4", "=1,2,4"} << QStringList{"Сохранить:иное"}
            << QStringList{"да, другое | "};
        // Kinds 7: closing remarks.
        QTest::newRow("closing remarks") << 7 << QStringList{"1", "=1", "memo:спасибо"}
                                         << QStringList{"Сохранить:спасибо"} << QStringList{"Комментарий: | "};
    }
    void keyboardToggles()
    {
        QFETCH(int, question);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, opened);

        Screen screen(fixtures::Kinds, question);
        ModalHelper modals;
        QStringList seen;
        for (const QString& reply : replies)
            modals.ThenClose([&seen, reply](QWidget* dialog) {
                seen << Shown(dialog);
                AnswerDialog(reply);
            });
        for (const QString& step : steps) {
            if (step.startsWith(u'='))
                QVERIFY2(TickedRows() == step.mid(1), qPrintable(step + u" but ticked: "_s + TickedRows()));
            else if (step.startsWith(u"memo:"_s))
                QCOMPARE(MemoWidget()->toPlainText(), step.mid(5));
            else
                SpaceOn(step.toInt());
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(seen, opened);
        QVERIFY(modals.AllAnswered());
        QCOMPARE(modals.Unexpected(), 0);
    }

    // One questionnaire of each family from the first question to the saved file, with keys alone; the
    // social-experience one from the start form on, through the introduction.
    void keyboardWalk_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("social experience, 6th year, pupil (30), from the start form") << 30;
        QTest::newRow("satisfaction with additional education, parent (10)") << 10;
        QTest::newRow("satisfaction with preschool education, educator (14)") << 14;
        QTest::newRow("satisfaction with general education, pupil (18)") << 18;
    }
    void keyboardWalk()
    {
        QFETCH(int, code);
        TempCurrentFolder folder;
        ResultClock = [] { return ui::DateTime{2026, 12, 21, 14, 30, 55, 123}; };
        std::vector<std::u16string> answers;
        QStringList windows;
        auto walk = [&](QWidget*) {
            ModalHelper modals;
            KeyRespondent respondent(modals);
            respondent.AnswerAll();
            answers = respondent.Lines();
            windows = respondent.Windows();
            QCOMPARE(modals.Unexpected(), 0);
        };
        ModalHelper forms;
        std::vector<std::u16string> header;
        if (code == 30) {
            forms.ThenClose([](QWidget* intro) {
                QCOMPARE(intro->objectName(), u"InfoForm"_s);
                AsAWindowManager();
                QCOMPARE(Focused(), Widget(InfoForm->CloseButton));
                Press(Qt::Key_Return);
            });
            forms.ThenClose(walk);
            Form1->Show();
            Activate(Widget(*Form1));
            QCOMPARE(Focused(), Widget(Form1->TerrBox));
            PressTimes(Qt::Key_Down, 7);
            TabTo(Form1->YearsBox);
            PressTimes(Qt::Key_Down, 2);
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(Focused(), Widget(Form1->Button1));
            Press(Qt::Key_Return);
            Widget(*Form1)->hide();
            header = {(*ResultLines)[0], u"30", u"15", u"7"};
        } else {
            header = {u"21.12.2026", Number(code), u"1", u"7"};
            AnketaCode = static_cast<unsigned char>(code);
            ResultLines = std::make_unique<std::vector<std::u16string>>(header);
            forms.ThenClose(walk);
            AnswersForm->ShowModal();
        }
        QVERIFY(forms.AllAnswered());
        QCOMPARE(forms.Unexpected(), 0);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(folder.Files(), std::vector<std::string>{"14305512.dat"});
        QStringList expected;
        for (const auto& line : header)
            expected << Q(line);
        for (const auto& line : answers)
            expected << Q(line);
        QCOMPARE(FileLines(folder.Read("14305512.dat")), expected);
        QCOMPARE(ValidatorProblems(folder.Path() / "14305512.dat"), QStringList());
    }

    // A message cancelled gives the focus back to the button that asked, so that the next space bar presses the
    // button again and does not tick the first answer.
    void focusReturnsToTheButtonThatAsked_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Выход, then Отмена")
            << int(fixtures::Kinds) << "ExitBut" << texts::ExitCaption + u": "_s + texts::ExitWarning;
        QTest::newRow("Закончить, then Отмена on the saving question")
            << int(fixtures::OneQuestion) << "NextBut" << texts::SaveCaption + u": "_s + texts::SaveQuestion;
    }
    void focusReturnsToTheButtonThatAsked()
    {
        QFETCH(int, code);
        QFETCH(QString, button);
        QFETCH(QString, shown);

        Screen screen(code, 0);
        SpaceOn(1);
        QWidget* w = Widget(*AnswersForm)->findChild<QWidget*>(button);
        QVERIFY(w);
        for (int presses = 0; presses < 40 && Focused() != w && !QTest::currentTestFailed(); ++presses)
            Press(Qt::Key_Tab);
        QCOMPARE(Focused(), w);
        ModalHelper modals;
        QStringList seen;
        for (int times = 0; times < 2; ++times)
            modals.ThenClose([&seen](QWidget* box) {
                seen << Shown(box);
                Press(Qt::Key_Escape);
            });
        // Twice: the second space bar reaches the button again.
        Press(Qt::Key_Space);
        AsAWindowManager();
        QCOMPARE(Focused(), w);
        Press(Qt::Key_Space);
        AsAWindowManager();
        QCOMPARE(Focused(), w);
        QCOMPARE(seen, QStringList({shown, shown}));
        QVERIFY(modals.AllAnswered());
        QCOMPARE(modals.Unexpected(), 0);
        QCOMPARE(TickedRows(), u"1"_s);
    }

    // Up and Down move the focus between the answer check boxes, ticking none; at the ends the focus stays.
    void arrowsMoveBetweenRows()
    {
        Screen screen(fixtures::Kinds, 2);
        AsAWindowManager();
        QCOMPARE(Focused(), Widget(AnswersForm->AnswerRadio(1)));
        const std::vector<std::pair<Qt::Key, int>> steps{{Qt::Key_Up, 1},   {Qt::Key_Down, 2}, {Qt::Key_Down, 3},
                                                         {Qt::Key_Down, 4}, {Qt::Key_Down, 5}, {Qt::Key_Down, 5},
                                                         {Qt::Key_Up, 4}};
        for (const auto& [key, row] : steps) {
            Press(key);
            QCOMPARE(Focused(), Widget(AnswersForm->AnswerRadio(row)));
        }
        QCOMPARE(TickedRows(), QString());
    }

    // The focus is drawn from the moment a control has it, however it came there (a new screen gives it to the first
    // answer; no key was pressed); the check boxes and the buttons wear a ring of the focus colour, which stands out
    // 3:1 from what it covers and which no unfocused button wears, the default one included.
    void focusShownFromTheStart_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("ring");
        QTest::newRow("17x17 check box") << 0 << "Answer3Radio" << true;
        QTest::newRow("combo box") << 3 << "Answer2Box" << false;
        QTest::newRow("Exit") << 0 << "ExitBut" << true;
        QTest::newRow("Next, the default button") << 0 << "NextBut" << true;
    }
    void focusShownFromTheStart()
    {
        QFETCH(int, question);
        QFETCH(QString, control);
        QFETCH(bool, ring);

        Screen screen(fixtures::Kinds, question);
        QWidget* window = Widget(*AnswersForm);
        ForgetKeyboard(window);
        QWidget* w = window->findChild<QWidget*>(control);
        QVERIFY(w);
        w->clearFocus();
        const QImage before = w->grab().toImage();
        QCOMPARE(FocusPixels(before).count, 0);
        w->setFocus(Qt::OtherFocusReason); // as a new screen gives the focus to its first answer
        QVERIFY(w->hasFocus());
        const QImage after = w->grab().toImage();
        QVERIFY2(after != before, "the focus is not drawn");
        if (ring) {
            const FocusRing found = FocusPixels(after, &before);
            QVERIFY2(found.thickness >= 2, qPrintable(QString::number(found.thickness)));
            QVERIFY2(found.worstContrast >= 3.0, qPrintable(QString::number(found.worstContrast)));
        }
        for (const char* other : {"PrevBut", "NextBut", "ExitBut"})
            if (control != QLatin1String(other))
                QCOMPARE(FocusPixels(window->findChild<QWidget*>(QLatin1String(other))->grab().toImage()).count, 0);
        w->clearFocus();
        QCOMPARE(w->grab().toImage(), before);
    }

    // The introduction's button on the navy page shows its focus as the questionnaire's do.
    void focusShownOnTheIntroduction()
    {
        AnketaCode = 30;
        QWidget* window = Widget(*InfoForm);
        InfoForm->Show();
        Activate(window);
        QWidget* ok = window->findChild<QWidget*>(QStringLiteral("CloseButton"));
        QVERIFY(ok);
        ok->clearFocus();
        const QImage before = ok->grab().toImage();
        ok->setFocus(Qt::OtherFocusReason);
        const FocusRing found = FocusPixels(ok->grab().toImage(), &before);
        const bool focused = ok->hasFocus();
        InfoForm->SetVisible(false);
        QVERIFY(focused);
        QVERIFY2(found.thickness >= 2, qPrintable(QStringLiteral("%1 pixels").arg(found.count)));
        QVERIFY2(found.worstContrast >= 3.0, qPrintable(QString::number(found.worstContrast)));
    }

    // What Qt's accessibility interface (and through it AT-SPI) gives of the 14 rows of a screen: each shown row
    // named by its label and related to it, of its role, focusable, unticked; the first one focused and described by
    // the question and its comment; the hidden rows invisible.
    void answerRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("grid");
        QTest::newRow("rating grid of 14 rows (10, question 23)") << 10 << 26 << 14 << true;
        QTest::newRow("statement (30, question 1)") << 30 << 0 << 5 << false;
    }
    void answerRows()
    {
        QFETCH(int, code);
        QFETCH(int, question);
        QFETCH(int, rows);
        QFETCH(bool, grid);

        Screen screen(code, question);
        QVERIFY(Accessible(*AnswersForm)->text(QAccessible::Name) == Widget(*AnswersForm)->windowTitle());
        for (int k = 1; k <= AnswerRowCount; ++k) {
            const QString row = u"row %1"_s.arg(k);
            ui::Control& shown =
                grid ? static_cast<ui::Control&>(AnswersForm->AnswerBox(k)) : AnswersForm->AnswerRadio(k);
            ui::Control& hidden =
                grid ? static_cast<ui::Control&>(AnswersForm->AnswerRadio(k)) : AnswersForm->AnswerBox(k);
            QVERIFY2(Accessible(hidden)->state().invisible, qPrintable(row));
            QAccessibleInterface* a = Accessible(shown);
            if (k > rows) {
                QVERIFY2(a->state().invisible, qPrintable(row));
                continue;
            }
            const QString label = Widget<QLabel>(AnswersForm->Answer(k))->text();
            QVERIFY2(!label.isEmpty(), qPrintable(row));
            QCOMPARE(a->role(), grid ? QAccessible::ComboBox : QAccessible::CheckBox);
            QCOMPARE(a->text(QAccessible::Name), label);
            QCOMPARE(LabelledBy(shown), QStringList{label});
            QVERIFY2(!a->state().invisible && a->state().focusable && !a->state().checked, qPrintable(row));
            QCOMPARE(a->state().focused, k == 1);
            QCOMPARE(a->text(QAccessible::Description), k == 1 ? Question() : QString());
        }
        QVERIFY(Question().startsWith(Q(Questions[static_cast<std::size_t>(question)].Text()).replace(u'\r', u'\n')));

        // The state follows the keys: a check box ticked with the space bar, a combo box's value after Down.
        Press(grid ? Qt::Key_Down : Qt::Key_Space);
        QAccessibleInterface* first =
            Accessible(grid ? static_cast<ui::Control&>(AnswersForm->AnswerBox(1)) : AnswersForm->AnswerRadio(1));
        if (grid)
            QCOMPARE(first->text(QAccessible::Value), Q(AnswersForm->AnswerBox(1).Items().front()));
        else
            QVERIFY(first->state().checked);
    }

    // A combo box gives the item it shows as its value and as its text, which Orca reads for a box, beside the
    // label's name: on the start form after a pick, on a rating row after Down.
    void comboValueIsItsText()
    {
        auto check = [](const ui::ComboBox& box, const QString& name) {
            QAccessibleInterface* a = Accessible(box);
            QCOMPARE(a->role(), QAccessible::ComboBox);
            QCOMPARE(a->text(QAccessible::Name), name);
            const QString shown = Q(box.Text());
            QVERIFY(!shown.isEmpty());
            QCOMPARE(a->text(QAccessible::Value), shown);
            QAccessibleTextInterface* text = a->textInterface();
            QVERIFY2(text, "the box has no text for a screen reader");
            QCOMPARE(text->characterCount(), int(shown.size()));
            QCOMPARE(text->text(0, text->characterCount()), shown);
        };
        Form1->Show();
        Activate(Widget(*Form1));
        Widget(Form1->TerrBox)->setFocus();
        PressTimes(Qt::Key_Down, 7);
        check(Form1->TerrBox, u"Территория"_s);
        Widget(*Form1)->hide();
        if (QTest::currentTestFailed())
            return;

        Screen screen(fixtures::Kinds, 3);
        Press(Qt::Key_Down);
        check(AnswersForm->AnswerBox(1), u"качество"_s);
    }

    // A new screen whose first answer keeps the focus it had (the respondent ticked row 1 and pressed Enter) is told to
    // a screen reader as new: the answer comes as a new object, focused and described by the new question, of which
    // the reader hears through Qt's bridge (the Orca run hears it; offscreen Qt sends no events).
    void newScreenIsToldWhenTheFocusStays_data()
    {
        QTest::addColumn<int>("question");
        QTest::newRow("a check box kept") << 0;
        QTest::newRow("a combo box kept") << 3;
    }
    void newScreenIsToldWhenTheFocusStays()
    {
        QFETCH(int, question);
        Screen screen(fixtures::Kinds, question);
        QWidget* first =
            Widget(question == 3 ? static_cast<ui::Control&>(AnswersForm->AnswerBox(1)) : AnswersForm->AnswerRadio(1));
        AsAWindowManager();
        QCOMPARE(Focused(), first);
        const QAccessible::Id old = QAccessible::uniqueId(Accessible(first));
        CurrentQuestion = question + 1;
        AnswersForm->ShowQuestion(); // the next screen, whose first answer is of the same kind
        QCOMPARE(Focused(), first);
        QAccessibleInterface* now = Accessible(first);
        QVERIFY2(QAccessible::uniqueId(now) != old, "the first answer is the object a reader already presents");
        QVERIFY(now->state().focused);
        QCOMPARE(now->text(QAccessible::Description), Question());
        QVERIFY(
            Question().startsWith(Q(Questions[static_cast<std::size_t>(question + 1)].Text()).replace(u'\r', u'\n')));
    }

    // A screen reader's own action on a check box follows the rule as the space bar does.
    void readerActionFollowsTheRule_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    }
    void readerActionFollowsTheRule()
    {
        QFETCH(QString, action);
        Screen screen(fixtures::Kinds, 0);
        SpaceOn(2);
        QAccessibleActionInterface* actions = Accessible(AnswersForm->AnswerRadio(5))->actionInterface();
        QVERIFY(actions);
        actions->doAction(action);
        QTRY_COMPARE(TickedRows(), u"5"_s); // a press is animated: the click comes from a timer
        QTest::qWait(QApplication::doubleClickInterval());
        QCOMPARE(TickedRows(), u"5"_s);
    }

    // The start form's boxes and its date are named by the labels beside them.
    void startFormNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("label");
        QTest::newRow("date") << "Edit1"
                              << "Дата";
        QTest::newRow("territory") << "TerrBox"
                                   << "Территория";
        QTest::newRow("questionnaire") << "AnketaBox"
                                       << "Анкета";
        QTest::newRow("category") << "CategorBox"
                                  << "Категория";
        QTest::newRow("age") << "YearsBox"
                             << "Возраст";
        QTest::newRow("kindergarten") << "KinderGardenBox"
                                      << "Ребёнок посещал  д/сад";
    }
    void startFormNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, label);
        QWidget* w = Widget(*Form1)->findChild<QWidget*>(control);
        QVERIFY(w);
        QCOMPARE(w->accessibleName(), label);
        QStringList labels;
        for (const auto& [target, relation] : Accessible(w)->relations(QAccessible::Label))
            labels << target->text(QAccessible::Name);
        QCOMPARE(labels, QStringList{label});
    }

    // The free-text dialog, a message box and the introduction as a reader finds them when they open.
    void dialogsAreRead()
    {
        {
            Screen screen(fixtures::Kinds, 2);
            ModalHelper modals;
            QString dialog;
            modals.ThenClose([&dialog](QWidget* window) {
                QAccessibleInterface* a = Accessible(window);
                AsAWindowManager();
                QAccessibleInterface* memo = Accessible(OtvetForm->OtvetMemo);
                dialog = a->text(QAccessible::Name) + u" / "_s + memo->text(QAccessible::Name) + u" / "_s +
                         (memo->state().focused ? u"focused"_s : u"not focused"_s) + u" / "_s +
                         Accessible(OtvetForm->Button1)->text(QAccessible::Name) + u", "_s +
                         Accessible(OtvetForm->Button2)->text(QAccessible::Name);
                AnswerDialog(texts::Cancel);
            });
            SpaceOn(5);
            QCOMPARE(dialog, u"другое / другое / focused / Сохранить, Отмена"_s);

            // Next with nothing ticked: the box's caption is its name, and its text is read in it.
            QString box;
            modals.ThenClose([&box](QWidget* window) {
                QAccessibleInterface* a = Accessible(window);
                QStringList texts;
                for (int i = 0; i < a->childCount(); ++i)
                    if (QAccessibleInterface* child = a->child(i);
                        child->role() == QAccessible::StaticText && !child->state().invisible)
                        texts << child->text(QAccessible::Name);
                box = a->text(QAccessible::Name) + u": "_s + texts.join(u", "_s);
                Press(Qt::Key_Space);
            });
            Press(Qt::Key_Return);
            QCOMPARE(box, texts::Careful + u": "_s + texts::ChooseAnswer);
            QVERIFY(modals.AllAnswered());
            QCOMPARE(modals.Unexpected(), 0);
        }

        // The introduction, in a memo that takes no focus, is its form's description; Enter closes it.
        AnketaCode = 30;
        ModalHelper intro;
        QString read;
        intro.ThenClose([&read](QWidget* window) {
            const QString text = Widget<QTextEdit>(InfoForm->InfoMemo)->toPlainText();
            QVERIFY(text.contains(u"АНКЕТА ДЛЯ ОБУЧАЮЩИХСЯ"_s));
            read = Accessible(window)->text(QAccessible::Description) == text ? u"described"_s : u"not described"_s;
            AsAWindowManager();
            QCOMPARE(Focused(), Widget(InfoForm->CloseButton));
            Press(Qt::Key_Return);
        });
        InfoForm->ShowModal();
        QCOMPARE(read, u"described"_s);
        QVERIFY(intro.AllAnswered());
        QCOMPARE(intro.Unexpected(), 0);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
