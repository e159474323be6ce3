// Random respondents: seeded runs through the real questionnaire form of every questionnaire, clicking,
// ticking with the space bar, picking, typing and pasting odd texts, moving back and forth, leaving and
// saving. After every step the result list must hold, for each question, exactly what its screen showed
// when it was last left, and every saved file must pass the result-file check.
//
// A run is replayed with its seed and length:
//   ANKETA_RANDOM_SEED=<seed> ANKETA_RANDOM_EVENTS=<n> QT_QPA_PLATFORM=offscreen tst_random 'walk:<row>'
// tools/random-soak.sh runs many more seeds.

#include "support/Program.h"

#include "catalogue/Profile.h"
#include "results/ResultFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <deque>
#include <map>
#include <numeric>
#include <optional>
#include <random>

using namespace testing;

namespace {

// An unset variable or one that does not parse as an int gives the fallback. An explicit 0 is
// kept: zero events means that Run() starts no respondent and reports no failure.
int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Texts a respondent may type or paste: commas, quotes, line breaks, characters the code page lacks
// (they become "?"), control characters, long runs with and without blanks.
QString RandomText(std::mt19937& rng)
{
    // The draw below covers the nine pieces plus two generated texts: 0 to 8 take a piece, 9 one
    // run without a blank, 10 a run with blanks. A new piece shifts the last two by itself, but
    // also changes what a known seed does.
    static const QStringList pieces{
        QStringLiteral("далеко, долго"),
        QStringLiteral("\"в кавычках\", и; точка с запятой"),
        QStringLiteral("строка\r\nещё строка\nи ещё\rконец"),
        QStringLiteral(",начинается с запятой"),
        QStringLiteral("emoji \U0001F600 и 漢字"),
        QString(QChar(0x98)) + QStringLiteral("C1") + QChar(0x85) + QChar(0x9F),
        QStringLiteral("таб\tи\x01управляющие\x1f"),
        QStringLiteral("№ € ‰ «ёлка»"),
        QStringLiteral("   "),
    };
    std::uniform_int_distribution<int> pick(0, static_cast<int>(pieces.size()) + 1);
    const int i = pick(rng);
    if (i < pieces.size())
        return pieces[i];
    if (i == pieces.size()) {
        // now and then a paste far beyond the answer's limit, in one line without a blank
        const int length =
            std::bernoulli_distribution(0.1)(rng) ? 300000 : std::uniform_int_distribution<int>(100, 3000)(rng);
        return QString(length, QChar(u'ж'));
    }
    // a long run with blanks
    QString s;
    // Six characters are added at a time, so the text ends at 834 words, 5004 characters.
    while (s.size() < 5000)
        s += QStringLiteral("слово ");
    return s;
}

// What the screen shows, as the lines a capture of it must give.
std::vector<std::u16string> ScreenLines(int position)
{
    // Positions count from 1 as in the result lines, while Questions and CurrentQuestion count
    // from 0.
    const TQuestion& q = Questions[static_cast<std::size_t>(position - 1)];
    const QString memo = Widget<QTextEdit>(OtvetForm->OtvetMemo)->toPlainText();
    std::u16string text;
    // Line breaks are dropped because an answer has to fit on one result line. A free text that is
    // empty still gives a line, ending in its comma.
    for (QChar c : memo)
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator && c != QChar::LineSeparator)
            text += c.unicode();
    std::vector<std::u16string> lines;
    const std::u16string prefix = Decimal(position) + u",";
    for (int n = 1; n <= AnswerRowCount; ++n) {
        // On question 3 a ticked ordinary row 2 gives "3,2,1", and the third item picked on row 4
        // gives "3,4,3". Ticked free-text rows all get the one memo's text. isVisible() is also
        // false for controls on a closed form, so the screen must be read while the form is open.
        auto* box = Widget<QCheckBox>(AnswersForm->AnswerRadio(n));
        if (box->isVisible() && box->isChecked())
            lines.push_back(prefix + Decimal(n) + u"," + (IsFreeText(q.Option(n)) ? text : u"1"));
        auto* combo = Widget<QComboBox>(AnswersForm->AnswerBox(n));
        if (combo->isVisible() && combo->currentIndex() >= 0)
            lines.push_back(prefix + Decimal(n) + u"," + Decimal(combo->currentIndex() + 1));
    }
    return lines;
}

// Reads the number before the first comma: "12,3,1" gives 12. No comma or a foreign character
// gives -1, and a line that begins with the comma gives 0, so the caller must reject both. The
// limit is tested before each multiplication, so n cannot pass 10009 and the int cannot overflow.
int LinePosition(const std::u16string& line)
{
    int n = 0;
    for (char16_t c : line) {
        if (c == u',')
            return n;
        if (c < u'0' || c > u'9' || n > 1000)
            return -1;
        n = n * 10 + (c - u'0');
    }
    return -1;
}

// Plays the respondents and keeps its own model of the answers, built from the screen alone, to
// compare with ResultLines. Two chains of events drive it: Step() posts itself again from the
// form's event loop, while a timer answers the boxes and dialogs a step opens. Both draw from the
// one generator, so an added or reordered draw changes everything a known seed does after it.
class RandomRespondents {
public:
    RandomRespondents(int code, unsigned seed, int events) : code_(code), seed_(seed), rng_(seed), budget_(events)
    {
        // A click that opens a box can stay inside the box's own event loop until it is answered.
        // This timer goes on firing there, which the step waiting on the click cannot do.
        modalTimer_.setInterval(2);
        QObject::connect(&modalTimer_, &QTimer::timeout, [this] { AnswerModal(); });
    }

    // Runs respondent after respondent until the events are spent; returns the failure, if any.
    std::optional<QString> Run()
    {
        modalTimer_.start();
        while (budget_ > 0 && !failure_) {
            StartRespondent();
            // Posted before ShowModal(), which holds control until the form closes; the step then
            // runs from inside the form's loop.
            QTimer::singleShot(0, [this] { Step(); });
            AnswersForm->ShowModal();
            if (!failure_ && Widget<QWidget>(*AnswersForm)->isVisible())
                Fail(QStringLiteral("the questionnaire form is still open after its modal loop"));
        }
        modalTimer_.stop();
        return failure_;
    }

    QString Summary() const
    {
        return QStringLiteral("code %1, seed %2: %3 respondents, %4 files saved, %5 free-text dialogs, %6 warnings")
            .arg(code_)
            .arg(seed_)
            .arg(respondents_)
            .arg(saved_)
            .arg(dialogs_)
            .arg(warnings_);
    }

private:
    void StartRespondent()
    {
        // Must hold at least one age: with an empty list size() - 1 wraps round to a huge index.
        const std::vector<int> ages = AgeCodesFor(code_);
        const int age = ages[std::uniform_int_distribution<std::size_t>(0, ages.size() - 1)(rng_)];
        const int territory = std::uniform_int_distribution<int>(1, 40)(rng_);
        header_ = {u"22.12.2026", Decimal(code_), Decimal(age), Decimal(territory)};
        AnketaCode = static_cast<unsigned char>(code_);
        // The list starts as a copy of the header, so VerifyLines() can later compare its first
        // four lines with the untouched original.
        ResultLines = std::make_unique<std::vector<std::u16string>>(header_);
        model_.clear();
        // No question has position 0, so the first screen is always checked, and with the model
        // empty it must show no answers.
        shownQuestion_ = 0;
        diligence_ = std::uniform_real_distribution<double>(0.2, 0.9)(rng_);
        ++respondents_;
        Log(QStringLiteral("new respondent: age %1, territory %2, diligence %3")
                .arg(age)
                .arg(territory)
                .arg(diligence_));
    }

    // One event: check the screen just reached, act on it, then check the result list. Once the
    // form has closed or a failure is noted, no further step is posted.
    void Step()
    {
        if (failure_ || !Widget<QWidget>(*AnswersForm)->isVisible())
            return;
        // Run() tests the budget only between respondents, so an open form is ended here. With a
        // budget of 1 the first step acts and leaves 0; the next finds 0, exits and leaves -1,
        // which also ends the loop in Run().
        if (budget_-- <= 0) {
            // Set before the click, because AnswerModal() reads it while the click is still in
            // progress.
            exitAnswer_ = true;
            Log(QStringLiteral("events spent: Exit, OK"));
            ClickButton(AnswersForm->ExitBut);
            return;
        }
        VerifyShown();
        if (!failure_)
            Act();
        if (!failure_ && Widget<QWidget>(*AnswersForm)->isVisible())
            VerifyLines();
        // Posting the next step rather than looping lets the form's event loop handle pending
        // events and notice that the form was closed.
        if (!failure_ && Widget<QWidget>(*AnswersForm)->isVisible())
            QTimer::singleShot(0, [this] { Step(); });
    }

    // Takes the accessor, AnswerRadio or AnswerBox, as a member pointer and returns row numbers
    // from 1, ready to be passed back to it.
    template <class W> std::vector<int> VisibleRows(auto control)
    {
        std::vector<int> rows;
        for (int n = 1; n <= AnswerRowCount; ++n)
            if (Widget<W>((AnswersForm->*control)(n))->isVisible())
                rows.push_back(n);
        return rows;
    }

    // The list must not be empty, since size() - 1 would wrap round; callers test that first.
    int Pick(const std::vector<int>& from)
    {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng_)];
    }

    // A respondent who means to get on: a valid answer on the screen, then Next.
    void AnswerSensibly()
    {
        const TQuestion& q = Questions[static_cast<std::size_t>(CurrentQuestion)];
        const std::vector<int> combos = VisibleRows<QComboBox>(&TAnswersForm::AnswerBox);
        if (!combos.empty()) {
            const int count = Widget<QComboBox>(AnswersForm->AnswerBox(combos.front()))->count();
            std::vector<int> items(static_cast<std::size_t>(count));
            std::iota(items.begin(), items.end(), 0);
            // Ranks must differ, so a ranking question deals out a shuffled list: with four items
            // shuffled to 2, 0, 3, 1, three rows get 2, 0 and 3. Rows beyond the number of items,
            // and other kinds of question, draw freely and may repeat. The item count is taken
            // from the first box and used for all rows.
            std::shuffle(items.begin(), items.end(), rng_);
            for (std::size_t i = 0; i < combos.size(); ++i) {
                const int item = q.Kind() == qkRank && i < items.size()
                                     ? items[i]
                                     : std::uniform_int_distribution<int>(0, count - 1)(rng_);
                PickItem(AnswersForm->AnswerBox(combos[i]), item);
            }
        }
        std::vector<int> ordinary;
        for (int n : VisibleRows<QCheckBox>(&TAnswersForm::AnswerRadio))
            if (!IsFreeText(q.Option(n)))
                ordinary.push_back(n);
        if (!ordinary.empty() && q.Kind() != qkScale && q.Kind() != qkRank) {
            // Ordinary ticks are cleared first so that one ordinary row remains ticked, the one
            // picked below. Ticked free-text rows are left as they are. A qkSingle question skips
            // the clearing.
            if (q.Kind() != qkSingle)
                for (int n : ordinary)
                    if (Widget<QCheckBox>(AnswersForm->AnswerRadio(n))->isChecked())
                        ClickCheckBox(AnswersForm->AnswerRadio(n));
            ClickCheckBox(AnswersForm->AnswerRadio(Pick(ordinary)));
        }
        Log(QStringLiteral("a valid answer"));
        Leave(true);
    }

    // A roll whose controls are not on the screen falls through to the next branch that fits. With
    // check boxes but no combo boxes, 42 to 69 also mean Next; with combo boxes only, 0 to 69 all
    // pick an item. Previous keeps 88 to 98 and Exit 99 in every case.
    void Act()
    {
        if (std::bernoulli_distribution(diligence_)(rng_))
            return AnswerSensibly();
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        const std::vector<int> boxes = VisibleRows<QCheckBox>(&TAnswersForm::AnswerRadio);
        const std::vector<int> combos = VisibleRows<QComboBox>(&TAnswersForm::AnswerBox);
        if (roll < 30 && !boxes.empty()) {
            const int row = Pick(boxes);
            Log(QStringLiteral("left click on row %1").arg(row));
            ClickCheckBox(AnswersForm->AnswerRadio(row));
        } else if (roll < 35 && !boxes.empty()) {
            const int row = Pick(boxes);
            Log(QStringLiteral("right click on row %1").arg(row));
            // No effect is assumed for the right button: what the box shows when the question is
            // left becomes the expected answer.
            ClickCheckBox(AnswersForm->AnswerRadio(row), Qt::RightButton);
        } else if (roll < 42 && !boxes.empty()) {
            const int row = Pick(boxes);
            Log(QStringLiteral("space bar on row %1").arg(row));
            auto* w = Widget<QCheckBox>(AnswersForm->AnswerRadio(row));
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Space);
        } else if (roll < 70 && !combos.empty()) {
            const int row = Pick(combos);
            const int count = Widget<QComboBox>(AnswersForm->AnswerBox(row))->count();
            const int item = std::uniform_int_distribution<int>(0, count - 1)(rng_);
            Log(QStringLiteral("pick item %1 on row %2").arg(item + 1).arg(row));
            PickItem(AnswersForm->AnswerBox(row), item);
        } else if (roll < 88) {
            Leave(true);
        } else if (roll < 99) {
            Leave(false);
        } else {
            exitAnswer_ = std::bernoulli_distribution(0.3)(rng_);
            Log(QStringLiteral("Exit, %1").arg(exitAnswer_ ? "OK" : "Cancel"));
            ClickButton(AnswersForm->ExitBut);
        }
    }

    // Next or Previous: the screen as it stands becomes the question's block when the checks let it go.
    void Leave(bool forward)
    {
        const int position = CurrentQuestion + 1;
        // The screen, the warning count and the last-question flag are all taken before the click,
        // which may move to another question or close the form.
        const std::vector<std::u16string> shown = ScreenLines(position);
        const std::size_t warningsBefore = warnings_;
        const bool last = CurrentQuestion == LastQuestion;
        Log(forward ? QStringLiteral("Next") : QStringLiteral("Previous"));
        ClickButton(forward ? AnswersForm->NextBut : AnswersForm->PrevBut);
        // Next counts as refused when a warning box was answered during the click, so the model
        // keeps the older block. Previous is expected to store the screen whatever it holds,
        // except on the first question, where there is nowhere to go back to.
        const bool captured = forward ? warnings_ == warningsBefore : position > 1;
        if (captured) {
            if (shown.empty())
                model_.erase(position);
            else
                model_[position] = shown;
        }
        // On the last question a closed form is the sign that saving went through; if the form is
        // still open, no file is looked for.
        if (forward && last && captured && !Widget<QWidget>(*AnswersForm)->isVisible())
            CheckSavedFile();
    }

    // The result list holds the header and, for each question left, its block as the screen showed it.
    void VerifyLines()
    {
        const auto& lines = *ResultLines;
        // The size test comes first because std::equal reads four elements of the list without
        // checking its end.
        if (lines.size() < 4 || !std::equal(header_.begin(), header_.end(), lines.begin()))
            return Fail(QStringLiteral("the header lines changed"));
        std::map<int, std::vector<std::u16string>> blocks;
        int previous = -1;
        for (std::size_t i = 4; i < lines.size(); ++i) {
            const int position = LinePosition(lines[i]);
            if (position <= 0)
                return Fail(QStringLiteral("a malformed answer line: ") + Q(lines[i]));
            // Positions 1, 1, 3, 1 fail at the last line, since block 1 was already ended by 3.
            // The order of whole blocks is not checked, but the order of lines inside a block is,
            // by the comparison below.
            if (position != previous && blocks.count(position))
                return Fail(QStringLiteral("the lines of question %1 do not stand together").arg(position));
            blocks[position].push_back(lines[i]);
            previous = position;
        }
        // The model changes only in Leave(), so this also catches a click that alters the list
        // while its question is still on the screen.
        if (blocks != model_)
            return Fail(QStringLiteral("the result list differs from what the screens showed when they were left"));
    }

    // A question newly on screen shows its stored block, or nothing where none is stored.
    void VerifyShown()
    {
        const int position = CurrentQuestion + 1;
        // Checked once per arrival, as later clicks on the same question rightly change the
        // screen. Going away and coming back checks again, because the step on the other question
        // has replaced the number.
        if (position == shownQuestion_)
            return;
        const auto stored = model_.find(position);
        const std::vector<std::u16string> expected =
            stored == model_.end() ? std::vector<std::u16string>{} : stored->second;
        if (ScreenLines(position) != expected)
            return Fail(QStringLiteral("question %1 is shown without its stored answers").arg(position));
        shownQuestion_ = position;
    }

    void CheckSavedFile()
    {
        ++saved_;
        QDir folder(QDir::currentPath());
        const QStringList files = folder.entryList({QStringLiteral("*.dat")}, QDir::Files);
        // The test runs in a temporary current folder that is emptied after each check, so one
        // more or one fewer file means a faulty save.
        if (files.size() != 1)
            return Fail(QStringLiteral("%1 files after saving, not one").arg(files.size()));
        const QString newest = files.first();
        const results::CheckedFile checked =
            results::CheckResultFile(std::filesystem::path(folder.filePath(newest).toStdString()));
        // Only errors fail the run; whatever else the check reports is just counted in the log.
        for (const results::Problem& problem : checked.problems)
            if (problem.severity == results::Severity::Error)
                return Fail(QStringLiteral("%1:%2: %3")
                                .arg(newest)
                                .arg(problem.line)
                                .arg(QString::fromStdString(problem.message)));
        Log(QStringLiteral("saved %1 (%2 warnings)").arg(newest).arg(checked.problems.size()));
        // A later respondent may get the same name: the folder is emptied after each check.
        folder.remove(newest);
    }

    void AnswerModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The questionnaire form is itself modal and is the active one when no box lies over it,
        // so it must be passed over. The flag and the mark keep a timer tick that arrives during
        // an answer from answering the same window twice.
        if (!modal || !modal->isVisible() || modal == Widget<QWidget>(*AnswersForm) || answering_ ||
            modal->property("randomAnswered").toBool())
            return;
        answering_ = true;
        modal->setProperty("randomAnswered", true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QString press = texts::Ok;
            if (box->windowTitle() == texts::Careful) {
                // Leave() compares this count before and after its click to learn whether Next was
                // refused.
                ++warnings_;
            } else if (box->windowTitle() == texts::ExitCaption) {
                press = exitAnswer_ ? texts::Ok : texts::Cancel;
            } else if (box->windowTitle() == texts::SaveCaption) {
                const bool save = std::bernoulli_distribution(0.7)(rng_);
                press = save ? texts::Ok : texts::Cancel;
            } else {
                // Even an unexpected box gets its OK pressed, so that it does not hold up the end
                // of the run.
                Fail(QStringLiteral("an unexpected box: ") + box->windowTitle() + QStringLiteral(": ") + box->text());
            }
            Log(QStringLiteral("  box \"%1\": %2").arg(box->text(), press));
            Press(modal, press);
        } else if (modal->objectName() == u"OtvetForm") {
            ++dialogs_;
            AnswerDialog(modal);
        } else {
            Fail(QStringLiteral("an unexpected modal window: ") + modal->objectName());
            modal->close();
        }
        // Cleared because the same window object can be shown again, as the free-text form is; the
        // window must therefore still exist after its answer.
        modal->setProperty("randomAnswered", false);
        answering_ = false;
    }

    // Makes up to three edits, then saves, cancels or closes. The outcome is not predicted here:
    // ScreenLines() reads the memo when the question is left, whichever way the dialog ended.
    void AnswerDialog(QWidget* dialog)
    {
        auto* memo = Widget<QTextEdit>(OtvetForm->OtvetMemo);
        const int edits = std::uniform_int_distribution<int>(0, 3)(rng_);
        for (int i = 0; i < edits; ++i) {
            switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
            case 0: {
                // Typed text is cut to 40 characters since it goes in as key presses; the long
                // runs reach the memo whole only through the paste below.
                const QString text = RandomText(rng_).left(40);
                Log(QStringLiteral("  type %1 characters").arg(text.size()));
                TypeText(memo, text);
                break;
            }
            case 1: {
                const QString text = RandomText(rng_);
                Log(QStringLiteral("  paste %1 characters").arg(text.size()));
                QApplication::clipboard()->setText(text);
                QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
                break;
            }
            case 2:
                Log(QStringLiteral("  Enter and Backspace"));
                QTest::keyClick(memo, Qt::Key_Return);
                QTest::keyClick(memo, Qt::Key_Backspace);
                break;
            default:
                Log(QStringLiteral("  select all, delete"));
                QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(memo, Qt::Key_Delete);
                break;
            }
        }
        switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
        case 0:
            Log(QStringLiteral("  Сохранить"));
            Press(dialog, texts::Save);
            break;
        case 1:
            Log(QStringLiteral("  Отмена"));
            Press(dialog, texts::Cancel);
            break;
        default:
            Log(QStringLiteral("  close box"));
            dialog->close();
            break;
        }
    }

    void Press(QWidget* modal, const QString& text)
    {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
            if (b->text() == text && b->isVisible()) {
                b->click();
                // Returns at once, as the click may have closed the window whose buttons are being
                // listed.
                return;
            }
        }
        Fail(QStringLiteral("no button \"%1\" on %2").arg(text, modal->windowTitle()));
        modal->close();
    }

    void Log(const QString& event)
    {
        events_.push_back(event);
        // Only the last 40 events are kept, which bounds the report however long the run is.
        if (events_.size() > 40)
            events_.pop_front();
    }

    void Fail(const QString& what)
    {
        // The first failure is the one that counts; closing the windows afterwards may well cause
        // others.
        if (failure_)
            return;
        QString report = QStringLiteral("code %1, seed %2: %3\nlast events:\n").arg(code_).arg(seed_).arg(what);
        for (const QString& e : events_)
            report += QStringLiteral("  ") + e + u'\n';
        report += QStringLiteral("result list:\n");
        // The list is copied into the report now, before closing the windows can change it. Lines
        // are cut to 120 characters because a pasted answer can be very long.
        for (const auto& line : *ResultLines)
            report += QStringLiteral("  ") + Q(line).left(120) + u'\n';
        failure_ = report;
        // Close whatever is open so that the run ends.
        QTimer::singleShot(0, [] {
            while (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                if (modal->isVisible())
                    break;
            }
        });
    }

    int code_;
    unsigned seed_;
    std::mt19937 rng_;
    // Shared by all respondents of the run; each step takes one.
    int budget_;
    QTimer modalTimer_;
    std::vector<std::u16string> header_;
    // Expected lines by question position, counted from 1; a question without answers has no
    // entry.
    std::map<int, std::vector<std::u16string>> model_;
    std::deque<QString> events_;
    std::optional<QString> failure_;
    std::size_t warnings_ = 0;
    // The answer for the next Exit box, which has to be chosen before Exit is clicked.
    bool exitAnswer_ = false;
    double diligence_ = 0.5; // how often this respondent simply answers and goes on
    bool answering_ = false;
    int shownQuestion_ = 0;
    int saved_ = 0;
    int respondents_ = 0;
    int dialogs_ = 0;
};

} // namespace

class TestRandom : public ProgramTest {
    Q_OBJECT

private slots:
    // Qt Test runs walk() once per row added here, and the row name is what a replay gives after
    // "walk:".
    void walk_data()
    {
        QTest::addColumn<int>("code");
        for (int code : QuestionnaireCodes())
            QTest::newRow(qPrintable(QStringLiteral("code %1").arg(code))) << code;
    }
    void walk()
    {
        QFETCH(int, code);
        // Created before the run and kept until its end, because the saved files are looked for in
        // the current folder.
        TempCurrentFolder folder;
        // Each questionnaire gets its own default seed, for instance 15838 for code 2, so plain
        // runs repeat exactly.
        const unsigned seed = static_cast<unsigned>(EnvInt("ANKETA_RANDOM_SEED", 7919 * code));
        const int events = EnvInt("ANKETA_RANDOM_EVENTS", 2000);
        RandomRespondents respondents(code, seed, events);
        const std::optional<QString> failure = respondents.Run();
        // Printed for passing runs too, so that a run which saved no file or met no dialog can be
        // noticed.
        qInfo().noquote() << respondents.Summary();
        if (failure) {
            qWarning().noquote() << *failure;
            qWarning().noquote() << QStringLiteral("replay: ANKETA_RANDOM_SEED=%1 ANKETA_RANDOM_EVENTS=%2 "
                                                   "QT_QPA_PLATFORM=offscreen %3 'walk:code %4'")
                                        .arg(seed)
                                        .arg(events)
                                        .arg(QCoreApplication::applicationFilePath())
                                        .arg(code);
        }
        // Stands last because QVERIFY2 returns from the function when it fails, and the report
        // must be out by then.
        QVERIFY2(!failure, "a random respondent broke the answers; see the events above");
    }
};

QTEST_MAIN(TestRandom)
#include "tst_random.moc"
