// The validator's warnings are what the program really saves: each one produced on the questionnaire form with
// real clicks, typing and pasting, and then found in the saved file, alone and without any error. The one
// exception is several rows of a single choice: builds whose space bar bypassed the click rule saved it, the
// forms of today cannot.
#include "support/ModalHelper.h"
#include "support/Program.h"

#include "results/ResultFile.h"
#include "support/Validation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextEdit>

using namespace testing;
using namespace Qt::StringLiterals;

namespace {

void Tick(int row) { ClickCheckBox(AnswersForm->AnswerRadio(row)); }

QTextEdit* Memo() { return Widget<QTextEdit>(OtvetForm->OtvetMemo); }

// What a respondent does on one question instead of the usual answer.
enum class Special {
    None,
    OnlyWhy,     // ticks only the follow-up "Почему?" of a single choice and explains
    PastedBreak, // ticks a free-text row, pastes a bare line break and closes the dialog by its close box
    Blanks,      // ticks a free-text row, types blanks and saves them
    BothHalves,  // answers the second half of a pair as well as the first
};

// Works the questionnaire form from the first question to the saving: each question gets the usual answer of
// its kind, the one at `position` the special one.
void Walk(ModalHelper& modals, int position, Special special)
{
    const int count = LastQuestion + 1;
    for (int p = 1; p <= count; ++p) {
        QCOMPARE(CurrentQuestion, p - 1);
        const TQuestion& q = Questions[static_cast<std::size_t>(p - 1)];
        const int options = q.OptionCount();
        if (p == position && special != Special::None) {
            const int row = special == Special::OnlyWhy ? 7 : 1;
            switch (special) {
            case Special::OnlyWhy:
                QVERIFY(IsFollowUp(q.Option(row)));
                modals.Then(texts::Save, [](QWidget*) { TypeText(Memo(), u"просто так"_s); });
                break;
            case Special::PastedBreak:
                QVERIFY(IsFreeText(q.Option(row)));
                modals.ThenClose([](QWidget*) {
                    QGuiApplication::clipboard()->setText(u"\r\n"_s);
                    Memo()->paste();
                });
                break;
            case Special::Blanks:
                QVERIFY(IsFreeText(q.Option(row)));
                modals.Then(texts::Save, [](QWidget*) { TypeText(Memo(), u"   "_s); });
                break;
            case Special::BothHalves:
                QCOMPARE(Q(q.Kind()), Q(std::u16string(qkMultiOptional)));
                break;
            case Special::None:
                break;
            }
            Tick(row);
            QVERIFY(modals.AllAnswered());
            QVERIFY(AnswersForm->AnswerRadio(row).Checked());
        } else if (q.Kind() == qkScale || q.Kind() == qkRank) {
            for (int r = 1; r <= options; ++r)
                if (!IsFreeText(q.Option(r)))
                    PickItem(AnswersForm->AnswerBox(r), (r - 1) % AnswersForm->AnswerBox(r).ItemCount());
        } else if (q.Kind() == qkNoOrYes) {
            Tick(2);
        } else if (q.Kind() != qkMultiOptional) {
            Tick(1); // the first half of a pair answered, the second left empty
        }
        if (p < count) {
            ClickButton(AnswersForm->NextBut);
            QVERIFY2(CurrentQuestion == p, qPrintable(u"refused on question %1"_s.arg(p)));
        } else {
            modals.Then(texts::Ok);
            ClickButton(AnswersForm->NextBut);
            QVERIFY(modals.AllAnswered());
        }
    }
}

int PairSecondHalf(int code)
{
    const std::vector<TQuestion>& records = FindQuestionnaire(code)->Records;
    for (std::size_t i = 1; i < records.size(); ++i)
        if (records[i].Kind() == qkMultiOptional && records[i - 1].Kind() == qkMulti)
            return static_cast<int>(i) + 1;
    return 0;
}

int WhyQuestion(int code)
{
    const std::vector<TQuestion>& records = FindQuestionnaire(code)->Records;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Kind() == qkSingle && IsFollowUp(records[i].Option(7)))
            return static_cast<int>(i) + 1;
    return 0;
}

// The 1-based line where a question's block begins.
int LineOfBlock(const std::string& bytes, int position)
{
    const QList<QByteArray> lines = QByteArray::fromStdString(bytes).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QByteArray::number(position) + ','))
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Special)

class TestValidatorForms : public ProgramTest {
    Q_OBJECT

private slots:
    void warningFromTheForms_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        QTest::addColumn<Special>("special");
        QTest::addColumn<QString>("warning"); // empty: the file draws no problem at all
        QTest::newRow("every kind answered") << 10 << 0 << Special::None << QString();
        QTest::newRow("only the follow-up of a single choice")
            << 10 << WhyQuestion(10) << Special::OnlyWhy << u"отмечен только вариант 7 («Почему?»)"_s;
        QTest::newRow("free text of a pasted line break")
            << 28 << 45 << Special::PastedBreak << u"а текст к нему пуст"_s;
        QTest::newRow("free text of blanks") << 28 << 45 << Special::Blanks << u"из одних пробелов"_s;
        QTest::newRow("both halves of a pair")
            << 10 << PairSecondHalf(10) << Special::BothHalves << u"обе половины пары"_s;
    }
    void warningFromTheForms()
    {
        QFETCH(int, code);
        QFETCH(int, position);
        QFETCH(Special, special);
        QFETCH(QString, warning);
        TempCurrentFolder folder;
        ResultClock = [] { return ui::DateTime{2026, 12, 21, 14, 30, 55, 123}; };
        AnketaCode = static_cast<unsigned char>(code);
        ResultLines = std::make_unique<std::vector<std::u16string>>(
            std::vector<std::u16string>{u"21.12.2026", Decimal(code), Decimal(AgeCodesFor(code).front()), u"7"});

        ModalHelper form;
        form.ThenClose([&](QWidget*) {
            ModalHelper modals;
            Walk(modals, position, special);
            QCOMPARE(modals.Unexpected(), 0);
        });
        AnswersForm->ShowModal();
        QVERIFY(form.AllAnswered());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(folder.Files(), std::vector<std::string>{"14305512.dat"});

        const results::CheckedFile checked = results::CheckResultFile(folder.Path() / "14305512.dat");
        QVERIFY_SAVED_FILES_VALID(folder.Path());
        if (warning.isEmpty()) {
            QVERIFY2(checked.problems.empty(), qPrintable(Describe(checked)));
            return;
        }
        QVERIFY2(checked.problems.size() == 1 && checked.problems[0].severity == results::Severity::Warning &&
                     QString::fromStdString(checked.problems[0].message).contains(warning),
                 qPrintable(u"expected the warning \"%1\"; got\n"_s.arg(warning) + Describe(checked)));
        QCOMPARE(checked.problems[0].line, LineOfBlock(folder.Read("14305512.dat"), position));
    }
};

QTEST_MAIN(TestValidatorForms)
#include "tst_validator_forms.moc"
