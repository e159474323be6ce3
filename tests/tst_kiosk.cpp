// The options of an unattended survey computer: the command line, the idle reset, the lock and the count of saved
// questionnaires, on the student edition's forms.
#include "support/Fixtures.h"
#include "support/ModalHelper.h"
#include "support/Program.h"

#include "start/Kiosk.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <optional>

using namespace Qt::StringLiterals;
using testing::ClickButton;
using testing::ClickCheckBox;
using testing::PickItem;
using testing::Q;
using testing::ResultLineTexts;
using testing::U;
using testing::Widget;
namespace texts = testing::texts;

// Test tables carry the action through a column and QFETCH as a QVariant, so its type has to be
// registered with Qt's meta-type system.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// In milliseconds, the unit of the tests' clock. As a long long it also makes idleMinutes * Minute
// a 64-bit product.
constexpr long long Minute = 60'000;

// The idle reset's clock, moved by the tests.
long long now = 0;

// A territory and the age "12 лет" on the student edition's start form: a valid start.
void ChooseRespondent()
{
    // The territory goes first: init leaves it unselected and the age list empty, so an age is
    // picked only once a territory is chosen.
    PickItem(Form1->TerrBox, 4);
    PickItem(Form1->YearsBox, 1);
}

// The click returns only when the turn it starts is over, so the ModalHelper that answers the
// turn's windows must be set up before this call.
void PressStart() { ClickButton(Form1->Button1); }

// A null form counts as not shown, so a test may ask about a form that does not exist at that
// moment.
bool Shown(ui::Form* form) { return form && Widget(*form)->isVisible(); }

// Reads the text from the label's widget, that is, what the respondent would see. IdleForm must
// exist, so call it only while the notice is known to be there.
QString NoticeText() { return Widget<QLabel>(IdleForm->IdleLabel)->text(); }

// The code typed into the exit form's box: neither shown, nor given to a screen reader, nor copied out.
void ExpectMasked(const QString& code)
{
    // Checks each way the code could be read in turn: the display, the accessibility value, the
    // accessibility text and the clipboard. The control itself must still hold the real code, or
    // the comparison on Return would fail.
    auto* edit = Widget<QLineEdit>(ExitForm->CodeEdit);
    QCOMPARE(edit->text(), code);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // One mask character stands for each typed one, and none of the typed characters may be among
    // them.
    QCOMPARE(edit->displayText().size(), code.size());
    for (const QChar c : code)
        QVERIFY(!edit->displayText().contains(c));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible);
    QVERIFY(accessible->state().passwordEdit);
    QVERIFY(!accessible->text(QAccessible::Value).contains(code));
    // The text interface is a second route to the contents besides the Value text above, so it is
    // checked separately.
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QVERIFY(!text->text(0, text->characterCount()).contains(code));

    // The clipboard starts with a known text that is not the code: if the copy below went through,
    // this text would be replaced.
    QGuiApplication::clipboard()->setText(u"до"_s);
    QTest::keySequence(edit, QKeySequence::SelectAll);
    QTest::keySequence(edit, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"до"_s);
    // Selecting all and copying must leave the code in place, since staffExit goes on to press
    // Return on it.
    QCOMPARE(edit->text(), code);
}

// What takes the notice away, or nothing.
enum class Touch { None, Key, Click };

// The key goes to the notice's form and the click to its label, so between them the rows cover
// both kinds of input. Touch::None does nothing and leaves the notice to run out.
void Do(Touch touch)
{
    if (touch == Touch::Key)
        QTest::keyClick(Widget(*IdleForm), Qt::Key_A);
    else if (touch == Touch::Click)
        QTest::mouseClick(Widget(IdleForm->IdleLabel), Qt::LeftButton);
}

// While a window is up: nobody touches anything for the idle time, the notice comes up over it, the clock moves on
// by `after` milliseconds and then `touch` happens (if the notice is still there). `said` gets the notice's name,
// what it said first and what it said last.
void IdleOver(QStringList& said, int idleMinutes, long long after, Touch touch)
{
    // Callers use one list for several notices, so what an earlier one said must go first.
    said.clear();
    ModalHelper notice;
    // The handler is queued before the clock moves, because the notice comes up inside the event
    // loop that the waits below run. The helper is local, so the notice is not counted among the
    // windows seen by the caller's helper.
    notice.ThenClose([&](QWidget* w) {
        said << w->objectName() << NoticeText();
        now += after;
        // At or past the full notice time the notice must go by itself. Returning here leaves two
        // entries in `said`, the name and the first text; a notice that is touched leaves three.
        if (after >= IdleNoticeSeconds * 1000LL) {
            QTRY_VERIFY(!Shown(IdleForm));
            return;
        }
        // Whole seconds gone are subtracted, so a part of a second still counts as left: after
        // 12,500 ms, 30 - 12 gives 18, and after 29,999 ms, 30 - 29 gives 1.
        const QString left = Q(IdleNoticeText(IdleNoticeSeconds - static_cast<int>(after / 1000)));
        // The label changes only at a later tick of the idle check, so the comparison is retried
        // while events run.
        QTRY_COMPARE(NoticeText(), left);
        said << NoticeText();
        Do(touch);
        if (touch != Touch::None)
            QVERIFY(!Shown(IdleForm));
    });
    // One millisecond short of the idle time. This counts on `now` not having moved since the last
    // input, so callers click and type first and leave the clock alone.
    now += idleMinutes * Minute - 1;
    // With a tick of 1 ms, this real wait gives the idle check many chances to fire too early.
    QTest::qWait(20);
    QVERIFY2(notice.Seen().empty(), "the notice came before the idle time");
    now += 1;
    // Waiting runs the event loop in which the notice appears and its handler runs. Both
    // conditions are needed: before the notice comes up, IdleForm is not shown either.
    QTRY_VERIFY(!notice.Seen().empty() && !Shown(IdleForm));
}

} // namespace

// Qt Test calls init and cleanup around each row, so each row gets fresh seams, a cleared start
// form and no kiosk. A test then calls Start with its options, queues its ModalHelper answers, and
// only then clicks, since the clicks block while a modal window is up.
class KioskTest : public testing::ProgramTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandLine_data();
    void commandLine();
    void editionCommandLine_data();
    void editionCommandLine();
    void idleReset_data();
    void idleReset();
    void idleOverModals_data();
    void idleOverModals();
    void idleOnStartForm();
    void lock();
    void staffExit_data();
    void staffExit();
    void savedCount();

private:
    // The options at work, as the program sets them up after its forms.
    void Start(const ProgramOptions& options);

    // The two guards are taken in init before the clock and the tick are replaced, and let go in
    // cleanup after the kiosk that uses them is gone.
    std::optional<testing::SeamGuard<decltype(IdleClock)>> clock_;
    std::optional<testing::SeamGuard<int>> tick_;
    // The argument count and array are members declared before application_, so they outlive it.
    // The name is a writable array because argv needs char*, not const char*.
    int argc_ = 1;
    char name_[12] = "tst_kiosk";
    char* argv_[2] = {name_, nullptr};
    // Declared before kiosk_, which is built on it, so the kiosk is destroyed first even without
    // cleanup.
    std::optional<ui::Application> application_;
    std::optional<Kiosk> kiosk_;
};

// Hides the base class's init, which therefore has to be called here first.
void KioskTest::init()
{
    ProgramTest::init();
    // Both guards are set before the assignments below; the other way round they would hold the
    // test's values.
    clock_.emplace(IdleClock);
    tick_.emplace(IdleTickMilliseconds);
    IdleClock = [] { return now; };
    // The idle check then runs about every millisecond of real time, so the tests wait
    // milliseconds while `now` jumps by minutes.
    IdleTickMilliseconds = 1;
    now = 1'000'000;
    // A territory or age chosen by an earlier row must not carry over, or a start could succeed
    // without ChooseRespondent.
    Form1->TerrBox.SetItemIndex(-1);
    Form1->YearsBox.ClearItems();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Widget(*Form1)));
}

void KioskTest::cleanup()
{
    // The kiosk goes before the application it was built on, and both before the clock and tick
    // are put back.
    kiosk_.reset();
    application_.reset();
    Widget(*Form1)->hide();
    tick_.reset();
    clock_.reset();
    ProgramTest::cleanup();
}

// Call it once in a test, after init. A second call would replace the application while the old
// kiosk still refers to it. FormsCreated comes last, and tests use SavedLabel and the backdrop
// only after it.
void KioskTest::Start(const ProgramOptions& options)
{
    application_.emplace(argc_, argv_);
    kiosk_.emplace(*application_, options);
    kiosk_->FormsCreated();
}

void KioskTest::commandLine_data()
{
    // The kiosk, idleMinutes and exitCode columns are compared only in rows whose action is Run.
    // In help and error rows they are fillers, such as the true in "help after others".
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<bool>("kiosk");
    QTest::addColumn<int>("idleMinutes");
    QTest::addColumn<QString>("exitCode");
    QTest::addColumn<QString>("message"); // its first line

    using A = CommandLine::Action;
    QTest::newRow("none") << QStringList{} << A::Run << false << 0 << QString() << QString();
    QTest::newRow("idle") << QStringList{"--idle-minutes", "5"} << A::Run << false << 5 << QString() << QString();
    // 120 is the largest value accepted; the error rows below refuse 121.
    QTest::newRow("idle=") << QStringList{"--idle-minutes=120"} << A::Run << false << 120 << QString() << QString();
    // The leading zero must survive, so the code is kept as text and not as a number.
    QTest::newRow("kiosk") << QStringList{"--kiosk", "--exit-code", "0246"} << A::Run << true << 0 << u"0246"_s
                           << QString();
    // Covers the shortest idle time, the longest code (12 digits), both ways of giving a value,
    // and the options in another order.
    QTest::newRow("all") << QStringList{"--exit-code=123456789012", "--idle-minutes", "1", "--kiosk"} << A::Run << true
                         << 1 << u"123456789012"_s << QString();
    QTest::newRow("help") << QStringList{"--help"} << A::Help << false << 0 << QString()
                          << u"Параметры запуска программы электронного анкетирования."_s;
    // --help wins over a mistake elsewhere: --kiosk without a code is an error in a row below.
    QTest::newRow("help after others") << QStringList{"--kiosk", "--help"} << A::Help << true << 0 << QString()
                                       << u"Параметры запуска программы электронного анкетирования."_s;
    QTest::newRow("unknown") << QStringList{"--kiosq"} << A::Error << false << 0 << QString()
                             << u"Неизвестный параметр: «--kiosq»."_s;
    QTest::newRow("not an option") << QStringList{"анкета"} << A::Error << false << 0 << QString()
                                   << u"Неизвестный параметр: «анкета»."_s;
    QTest::newRow("idle without value") << QStringList{"--idle-minutes"} << A::Error << false << 0 << QString()
                                        << u"Параметру --idle-minutes нужно значение."_s;
    // A value with a digit may be the exit code, or a slip of it: no message repeats one.
    for (const char* minutes : {"0", "121", "5м", "-1", "1000"})
        QTest::addRow("idle %s", minutes)
            << QStringList{"--idle-minutes", QString::fromUtf8(minutes)} << A::Error << false << 0 << QString()
            << u"Неверное число минут. Нужно целое число от 1 до 120."_s;
    // A value without a digit cannot be an exit code, so here the message does repeat it.
    for (const char* minutes : {"пять", ""})
        QTest::addRow("idle '%s'", minutes)
            << QStringList{"--idle-minutes", QString::fromUtf8(minutes)} << A::Error << false << 0 << QString()
            << u"Неверное число минут: «%1». Нужно целое число от 1 до 120."_s.arg(QString::fromUtf8(minutes));
    // Three digits are one too few, thirteen one too many, and the other two values hold something
    // other than digits.
    for (const char* code : {"123", "1234567890123", "12a4", "код"})
        QTest::addRow("exit code %s", code)
            << QStringList{"--kiosk", "--exit-code", QString::fromUtf8(code)} << A::Error << false << 0 << QString()
            << u"Неверный код выхода. Нужно от 4 до 12 цифр."_s;
    // The option's name is repeated to help find the slip, but everything from the equals sign on
    // is cut off.
    QTest::newRow("code in a misspelt option") << QStringList{"--kiosk", "--exit-cod=2468"} << A::Error << false << 0
                                               << QString() << u"Неизвестный параметр: «--exit-cod»."_s;
    // The bare word holds digits, so it is not repeated at all, unlike "анкета" above.
    QTest::newRow("code without its option")
        << QStringList{"--kiosk", "2468"} << A::Error << false << 0 << QString() << u"Неизвестный параметр."_s;
    QTest::newRow("code given to a switch") << QStringList{"--kiosk=2468"} << A::Error << false << 0 << QString()
                                            << u"Параметр --kiosk указывается без значения."_s;
    // The number refused as minutes is also the real exit code here, which is why the message must
    // not show it.
    QTest::newRow("code given to the idle time")
        << QStringList{"--idle-minutes", "2468", "--kiosk", "--exit-code", "2468"} << A::Error << false << 0
        << QString() << u"Неверное число минут. Нужно целое число от 1 до 120."_s;
    // The two options need each other: this row and the next leave out one of them each.
    QTest::newRow("kiosk without code") << QStringList{"--kiosk"} << A::Error << false << 0 << QString()
                                        << u"Для режима киоска (--kiosk) нужен код выхода: --exit-code КОД."_s;
    QTest::newRow("code without kiosk") << QStringList{"--exit-code", "1234"} << A::Error << false << 0 << QString()
                                        << u"Код выхода (--exit-code) нужен только в режиме киоска (--kiosk)."_s;
    QTest::newRow("value for a switch") << QStringList{"--kiosk=1"} << A::Error << false << 0 << QString()
                                        << u"Параметр --kiosk указывается без значения."_s;
}

void KioskTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, message);

    std::vector<std::u16string> args;
    for (const QString& a : arguments)
        args.push_back(U(a));
    const CommandLine line = ParseCommandLine(args);
    QCOMPARE(line.What, action);
    // Only the first line is in the table; the help text goes on after it. For Run the message
    // must be empty.
    QCOMPARE(Q(line.Message).section(u'\n', 0, 0), message);
    if (action == CommandLine::Action::Error)
        QVERIFY(Q(line.Message).endsWith(u"\nСписок параметров: --help."_s));
    // After help or an error the options mean nothing, so they are not compared.
    if (action != CommandLine::Action::Run)
        return;
    QTEST(line.Options.Kiosk, "kiosk");
    QTEST(line.Options.IdleMinutes, "idleMinutes");
    QTEST(Q(line.Options.ExitCode), "exitCode");
}

void KioskTest::editionCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Help goes to standard output with status 0, an error to standard error with status 2, and
    // the other stream must stay empty.
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString::fromStdU16String(std::u16string(HelpText)) + "\n"
                          << QString();
    QTest::newRow("error") << QStringList{"--idle-minutes", "0"} << 2 << QString()
                           << u"Неверное число минут. Нужно целое число от 1 до 120.\nСписок параметров: --help.\n"_s;
}

// The edition itself says its help or its error where it was started from, and starts no form.
void KioskTest::editionCommandLine()
{
    QFETCH(QStringList, arguments);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The messages are Cyrillic and are decoded below as UTF-8, so the child must not inherit a
    // locale with another encoding.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    // No display: the program must not need one to say this.
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"DISPLAY"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ANKETA_STUDENT), arguments);
    // If the program opened a form instead of ending, this wait would run out.
    QVERIFY(program.waitForFinished(30000));
    // Checked before the status, since an exit code means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QTEST(program.exitCode(), "status");
    QTEST(QString::fromUtf8(program.readAllStandardOutput()), "out");
    QTEST(QString::fromUtf8(program.readAllStandardError()), "err");
}

void KioskTest::idleReset_data()
{
    // `after` is how far into the 30-second notice the touch comes, in milliseconds; `kept` is
    // whether the questionnaire survives.
    QTest::addColumn<bool>("onIntroduction");
    QTest::addColumn<long long>("after");
    QTest::addColumn<Touch>("touch");
    QTest::addColumn<bool>("kept");

    // One millisecond before the end, when the notice still says one second.
    QTest::newRow("questionnaire, key at the last moment") << false << 29'999LL << Touch::Key << true;
    QTest::newRow("questionnaire, click") << false << 12'500LL << Touch::Click << true;
    QTest::newRow("questionnaire, nobody") << false << 30'000LL << Touch::None << false;
    QTest::newRow("introduction, key") << true << 0LL << Touch::Key << true;
    QTest::newRow("introduction, nobody") << true << 30'000LL << Touch::None << false;
}

void KioskTest::idleReset()
{
    QFETCH(bool, onIntroduction);
    QFETCH(long long, after);
    QFETCH(Touch, touch);
    QFETCH(bool, kept);

    testing::TempCurrentFolder folder;
    Start({false, 3, {}});
    ChooseRespondent();
    QStringList said;
    bool stillTicked = false;
    bool introductionStayed = false;
    // Held by pointer so that it can be dropped before the second turn gets a helper of its own.
    auto helper = std::make_unique<ModalHelper>();
    if (onIntroduction) {
        helper->ThenClose([&](QWidget*) {
            IdleOver(said, 3, after, touch);
            introductionStayed = Shown(InfoForm);
        });
    } else {
        helper->Then(texts::Ok);
    }
    // A turn dropped on the introduction never shows the questionnaire. An answer queued for it
    // would stay unused and fail the AllAnswered check.
    if (kept || !onIntroduction)
        helper->ThenClose([&](QWidget*) {
            if (onIntroduction)
                return;
            // The tick is the state to lose: it shows afterwards that the same questionnaire is
            // still there, answers and all.
            ClickCheckBox(AnswersForm->AnswerRadio(2));
            IdleOver(said, 3, after, touch);
            stillTicked = Shown(AnswersForm) && AnswersForm->AnswerRadio(2).Checked();
        });
    PressStart();

    QCOMPARE(helper->Unexpected(), 0);
    QVERIFY(helper->AllAnswered());
    QCOMPARE(said.value(0), u"IdleForm"_s);
    QCOMPARE(said.value(1), Q(IdleNoticeText(30)));
    // Rounded up to whole seconds: for 12,500 ms, (17,500 + 999) / 1000 gives 18. A dropped turn
    // has no third entry to compare.
    if (kept && after > 0)
        QCOMPARE(said.value(2), Q(IdleNoticeText(static_cast<int>((30'000 - after + 999) / 1000))));
    if (onIntroduction) {
        QCOMPARE(introductionStayed, kept);
        // Dropped on the introduction, the questionnaire is not shown at all.
        QCOMPARE(helper->Seen().size(), kept ? 2u : 1u);
    } else {
        QCOMPARE(stillTicked, kept);
    }
    QCOMPARE(TurnDropped(), !kept);
    // Neither a dropped turn nor one closed unfinished may leave a result file.
    QVERIFY(folder.Files().empty());
    // The start form waits for the next respondent as after a turn.
    QVERIFY(!Shown(InfoForm) && !Shown(AnswersForm) && !Shown(IdleForm));
    QVERIFY(Shown(Form1));
    // The territory stays for the next respondent while the age has to be chosen again.
    QCOMPARE(Form1->TerrBox.ItemIndex(), 4);
    QCOMPARE(Form1->YearsBox.ItemIndex(), -1);

    helper.reset();

    // The next respondent starts with a fresh result list and the notice comes again after the whole idle time.
    PickItem(Form1->YearsBox, 0);
    ModalHelper next;
    next.Then(texts::Ok).ThenClose([&](QWidget*) {
        QCOMPARE(AnswersForm->AnswerRadio(2).Checked(), false);
        IdleOver(said, 3, 30'000, Touch::None);
    });
    PressStart();
    QCOMPARE(next.Unexpected(), 0);
    QCOMPARE(said.value(0), u"IdleForm"_s);
    // An exact count, so lines left over from the first turn would make it fail.
    QCOMPARE(ResultLineTexts().size(), 4);
    QVERIFY(!Shown(AnswersForm));
}

void KioskTest::idleOverModals_data()
{
    // `over` is a form's object name or a message's text, and the test picks its branch by it.
    // "OtvetForm+" is a marker of this test only, for a message box on top of that form.
    QTest::addColumn<QString>("over");
    QTest::addColumn<bool>("kept");
    for (bool kept : {true, false}) {
        const char* outcome = kept ? "key" : "nobody";
        QTest::addRow("free-text dialog, %s", outcome) << u"OtvetForm"_s << kept;
        QTest::addRow("exit warning, %s", outcome) << texts::ExitWarning << kept;
        QTest::addRow("failed check, %s", outcome) << texts::ChooseAnswer << kept;
        QTest::addRow("message over the free-text dialog, %s", outcome) << u"OtvetForm+"_s << kept;
    }
}

// The notice over a modal window of the questionnaire: a key leaves it as it was; at zero every window closes, the
// innermost first, and the questionnaire with them, as Exit with OK closes it.
void KioskTest::idleOverModals()
{
    QFETCH(QString, over);
    QFETCH(bool, kept);

    testing::TempCurrentFolder folder;
    QuestionnaireSource = [](int) { return fixtures::Source(fixtures::Kinds); };
    Start({false, 1, {}});
    ChooseRespondent();
    QStringList said;
    QStringList inner; // what the window under the notice said, then whether it was still up after the notice
    ModalHelper helper;
    helper.Then(texts::Ok).ThenClose([&](QWidget*) {
        ModalHelper modal;
        // Runs while the window named in the row is up: notes its name, lets the notice come over
        // it, then notes whether it outlived the notice. A kept row touches a key at 29 seconds;
        // the other lets all 30 pass.
        auto underNotice = [&](QWidget* w) {
            inner << w->objectName();
            IdleOver(said, 1, kept ? 29'000 : 30'000, kept ? Touch::Key : Touch::None);
            inner << (w->isVisible() ? u"up"_s : u"closed"_s);
        };
        if (over == u"OtvetForm"_s) {
            // Each branch queues its answer before the click, because the click does not return
            // until the modal window is gone.
            modal.Then(texts::Save, underNotice);
            ClickCheckBox(AnswersForm->AnswerRadio(7));
        } else if (over == u"OtvetForm+"_s) {
            // A message box over the free-text dialog: the memo is too long to fit, or any box its buttons open.
            modal.ThenClose([&](QWidget*) {
                ModalHelper box;
                box.Then(texts::Ok, underNotice);
                ui::MessageBox(*OtvetForm, u"Проверка"_s.toStdU16String(), u"Проверка"_s.toStdU16String(),
                               ui::Buttons::OkCancel);
                // Reached once the box is closed, by its button or by the notice, so it tells
                // whether the dialog beneath went as well.
                inner << (Shown(OtvetForm) ? u"dialog up"_s : u"dialog closed"_s);
            });
            ClickCheckBox(AnswersForm->AnswerRadio(7));
        } else if (over == texts::ExitWarning) {
            // Cancel keeps the questionnaire, so the kept row can also check below that its
            // buttons work again.
            modal.Then(texts::Cancel, underNotice);
            ClickButton(AnswersForm->ExitBut);
        } else {
            // Going on without a ticked answer brings up the failed check.
            modal.Then(texts::Ok, underNotice);
            ClickButton(AnswersForm->NextBut);
        }
        inner << (Shown(AnswersForm) ? u"questionnaire up"_s : u"questionnaire closed"_s);
        if (kept && over == texts::ExitWarning)
            inner << (AnswersForm->ExitBut.Enabled() ? u"buttons enabled"_s : u"buttons disabled"_s);
    });
    PressStart();

    QCOMPARE(helper.Unexpected(), 0);
    QCOMPARE(said.value(0), u"IdleForm"_s);
    QStringList expected;
    // Only the free-text dialog has an object name; the message boxes, including the one over that
    // dialog, report an empty one.
    if (over.startsWith(u"OtvetForm"_s))
        expected << (over == u"OtvetForm"_s ? u"OtvetForm"_s : QString());
    else
        expected << QString();
    expected << (kept ? u"up"_s : u"closed"_s);
    if (over == u"OtvetForm+"_s)
        expected << (kept ? u"dialog up"_s : u"dialog closed"_s);
    expected << (kept ? u"questionnaire up"_s : u"questionnaire closed"_s);
    if (kept && over == texts::ExitWarning)
        expected << u"buttons enabled"_s;
    QCOMPARE(inner, expected);
    QCOMPARE(TurnDropped(), !kept);
    QVERIFY(folder.Files().empty());
    QVERIFY(!Shown(OtvetForm) && !Shown(AnswersForm) && !Shown(IdleForm));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Form1->YearsBox.ItemIndex(), -1);
}

// On the start form nobody is watched: a respondent has not begun.
void KioskTest::idleOnStartForm()
{
    Start({false, 1, {}});
    ModalHelper helper;
    // Ten times the idle time of one minute, so a watch running on this form would certainly show
    // its notice within the wait below.
    now += 10 * Minute;
    QTest::qWait(30);
    QVERIFY(helper.Seen().empty());
    QVERIFY(!Shown(IdleForm));
}

void KioskTest::lock()
{
    Start({true, 0, u"2468"});
    QWidget* backdrop = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"Backdrop"_s)
            backdrop = w;
    QVERIFY(backdrop);
    QVERIFY(backdrop->isVisible());
    QCOMPARE(backdrop->geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(backdrop->palette().color(QPalette::Window), QColor(0x000080));

    // The close box of the start form does not end the program.
    Widget(*Form1)->close();
    QVERIFY(Shown(Form1));

    // Nor those of the introduction and the questionnaire; the questionnaire's own Exit still leaves it.
    ChooseRespondent();
    bool introductionStayed = false, questionnaireStayed = false, exitLeft = false;
    bool aboveBackdrop = false;
    ModalHelper helper;
    helper
        .ThenClose([&](QWidget* w) {
            w->close();
            introductionStayed = w->isVisible();
            // A window stays above its transient parent, so this link keeps the start form from
            // being covered by the backdrop that fills the screen.
            aboveBackdrop =
                w->windowHandle() && Widget(*Form1)->windowHandle()->transientParent() == backdrop->windowHandle();
            // The close box had no effect, so the introduction is left by its own button, which
            // leads on to the questionnaire.
            ClickButton(InfoForm->CloseButton);
        })
        .ThenClose([&](QWidget* w) {
            w->close();
            questionnaireStayed = w->isVisible();
            ModalHelper confirm;
            confirm.Then(texts::Ok);
            ClickButton(AnswersForm->ExitBut);
            // Exit must ask exactly once, with the usual warning, and leave after OK.
            exitLeft = !w->isVisible() && confirm.Seen().size() == 1 && confirm.Seen()[0].text == texts::ExitWarning;
        });
    PressStart();
    QCOMPARE(helper.Unexpected(), 0);
    QVERIFY(introductionStayed);
    QVERIFY(questionnaireStayed);
    QVERIFY(exitLeft);
    QVERIFY(aboveBackdrop);
    QVERIFY(Shown(Form1));
}

void KioskTest::staffExit_data()
{
    QTest::addColumn<QStringList>("codes"); // typed one after the other; an empty one: "Отмена"
    QTest::addColumn<bool>("ends");
    QTest::newRow("right code") << QStringList{"2468"} << true;
    QTest::newRow("wrong, then right") << QStringList{"1357", "2468"} << true;
    // Begins with the right code, so comparing only the first characters would wrongly accept it.
    QTest::newRow("a longer code") << QStringList{"24680"} << false;
    QTest::newRow("cancel") << QStringList{""} << false;
}

// In kiosk mode "Выход" on the start form asks for the exit code; only the right one ends the program.
void KioskTest::staffExit()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, ends);
    Start({true, 0, u"2468"});

    QStringList messages;
    ModalHelper helper;
    helper.ThenClose([&](QWidget* w) {
        // The close box of the exit form does nothing either.
        w->close();
        for (const QString& code : codes) {
            // The right code has closed the form, so there is nothing left to type into.
            if (!w->isVisible())
                return;
            if (code.isEmpty()) {
                ClickButton(ExitForm->CancelButton);
                continue;
            }
            // The box must be empty for each try, or the next code would be added to the wrong one
            // before it.
            QCOMPARE(Widget<QLineEdit>(ExitForm->CodeEdit)->text(), QString());
            testing::TypeText(Widget(ExitForm->CodeEdit), code);
            ExpectMasked(code);
            // Answers the message about a wrong code. The right code brings up no message, and
            // then Seen is empty.
            ModalHelper box;
            box.Then(texts::Ok);
            QTest::keyClick(Widget(ExitForm->CodeEdit), Qt::Key_Return);
            for (const SeenModal& seen : box.Seen())
                messages << seen.caption + u": "_s + seen.text;
        }
        // When no code was right, the form must still be closed, or the click on "Выход" would
        // never return.
        if (w->isVisible())
            ClickButton(ExitForm->CancelButton);
    });
    // Keeps exec from running for ever. Where the program should end, 10 seconds is only a limit;
    // where it should not, the 300 ms are the expected way out, with status 1 to tell it from a
    // real exit.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(ends ? 10000 : 300);
    // Posted so that the click happens inside exec: a request to quit made before the loop runs
    // would be lost.
    QTimer::singleShot(0, [] { ClickButton(Form1->Button2); });
    const int status = QCoreApplication::exec();

    QCOMPARE(helper.Seen().size(), 1u);
    QCOMPARE(helper.Seen()[0].caption, u"Выход из программы"_s);
    QCOMPARE(status, ends ? 0 : 1);
    QCOMPARE(Shown(Form1), !ends);
    QStringList expected;
    // One message for each wrong code and none for the right one or for "Отмена".
    for (const QString& code : codes)
        if (!code.isEmpty() && code != u"2468"_s)
            expected << u"Выход из программы: Неверный код выхода."_s;
    QCOMPARE(messages, expected);
}

// The start form of a kiosk program counts the result files it saved since it started, not the abandoned turns.
void KioskTest::savedCount()
{
    testing::TempCurrentFolder folder;
    Start({true, 0, u"2468"});
    QCOMPARE(Widget<QLabel>(*SavedLabel)->text(), u"Сохранено анкет: 0"_s);
    QVERIFY(SavedLabel->Visible());
    const ui::Rect corner = SavedLabel->Bounds();
    // The right edge is what is fixed, whatever the label's width.
    QCOMPARE(corner.Left + corner.Width, 471);
    QVERIFY(corner.Top < 60);

    ChooseRespondent();
    auto answerAll = [](QWidget*) {
        ModalHelper save;
        save.Then(texts::Ok);
        // LastQuestion is an index, so the loop includes it. The helper above answers the message
        // that comes up when the last answer is given.
        for (int i = 0; i <= LastQuestion; ++i) {
            ClickCheckBox(AnswersForm->AnswerRadio(1));
            ClickButton(AnswersForm->NextBut);
        }
    };
    for (int turn = 0; turn < 2; ++turn) {
        ModalHelper helper;
        helper.Then(texts::Ok).ThenClose(answerAll);
        // The age is cleared after each turn, so it is picked again before each start; the
        // territory stays.
        PickItem(Form1->YearsBox, 1);
        PressStart();
    }
    {
        // The third turn is left by Exit with OK, so it must add neither a file nor to the count.
        ModalHelper helper;
        helper.Then(texts::Ok).ThenClose([](QWidget*) {
            ModalHelper confirm;
            confirm.Then(texts::Ok);
            ClickButton(AnswersForm->ExitBut);
        });
        PickItem(Form1->YearsBox, 1);
        PressStart();
    }
    QCOMPARE(folder.Files().size(), 2u);
    QCOMPARE(Widget<QLabel>(*SavedLabel)->text(), u"Сохранено анкет: 2"_s);
}

QTEST_MAIN(KioskTest)
#include "tst_kiosk.moc"
