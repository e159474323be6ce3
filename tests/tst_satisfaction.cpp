// The satisfaction questionnaires as respondents take them: one variant of each family answered on the
// questionnaire form question by question with real clicks and picks, the checks met on the way, and the saved
// file compared line by line with the answers given.
#include "support/ModalHelper.h"
#include "support/Program.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTextEdit>

#include <map>

using namespace testing;

namespace {

using namespace texts;

// One respondent's answers to a questionnaire of the catalogue.
struct Walk {
    int Code;
    // The kind of every question in order; each is answered by the rule of its kind (Respondent below).
    std::u16string_view Kinds;
    // The б half of the pair on which neither half is answered at first, and the message that names the pair.
    int PairB;
    std::u16string_view PairMessage;
    // Texts typed into the free-text dialog: the ranking's own item, the б half of that pair, the difficulty
    // of the either/or question, the reason beside the recommendation, and the institution not in the list
    // (empty where the questionnaire does not ask for the institution).
    std::u16string_view RankOther, PairOther, Difficulty, Why, Elsewhere;
};

// clang-format off
constexpr Walk Walks[] = {
    {10, u"411111125125125121212516113111111", 9, u"На вопросы 8а или 8б должен быть хотя бы один ответ",
     u"воспитывает усидчивость, учит доводить начатое до конца",
     u"ребёнку хватает школьной нагрузки, в УДО он отдыхает",
     u"долгая дорога — около часа в одну сторону",
     u"ребёнок занимается с удовольствием, педагог «горит» своим делом",
     u"в Доме детского творчества №2, кружок «Умелые руки»"},
    {14, u"4111111212125111251112611131111", 18, u"На вопросы 16а или 16б должен быть хотя бы один ответ",
     u"приучает к режиму дня и самостоятельности в быту",
     u"отнимают время у прогулок, к вечеру дети устают",
     u"да, трудно привыкать к режиму после выходных",
     u"родители видят, что дети идут в группу с радостью",
     u""},
    // At position 10 the б half's label is taken with three characters, its full stop included.
    {18, u"411111112512121251251116121311111", 10, u"На вопросы 9а или 9б. должен быть хотя бы один ответ",
     u"помогает найти своё призвание, а не только сдать ЕГЭ",
     u"профиль выбирают в 9-м классе, а интересы ещё меняются",
     u"да, много домашних заданий — не остаётся времени на спорт",
     u"хорошие учителя, дружный класс, есть кружки и секции",
     u"в кадетской школе-интернате №1"},
};
// clang-format on

std::u16string Number(int n)
{
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

QString Shown(const SeenModal& seen)
{
    return seen.text.isEmpty() ? seen.caption : seen.caption + QStringLiteral(": ") + seen.text;
}

void Tick(int row) { ClickCheckBox(AnswersForm->AnswerRadio(row)); }
bool Ticked(int row) { return AnswersForm->AnswerRadio(row).Checked(); }
void Pick(int row, int item) { PickItem(AnswersForm->AnswerBox(row), item); }

// Works the questionnaire form from its first question to the saving, and writes down every answer given and
// every window the form opened on the way.
class Respondent {
public:
    Respondent(const Walk& walk, ModalHelper& modals) : walk_(walk), modals_(modals) {}

    void AnswerAll()
    {
        const int count = static_cast<int>(walk_.Kinds.size());
        QCOMPARE(int(LastQuestion), count - 1);
        for (position_ = 1; position_ <= count; ++position_) {
            QCOMPARE(CurrentQuestion, position_ - 1);
            Answer();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(!Widget(*AnswersForm)->isVisible());
    }

    // The answer lines the saved file must hold after its header.
    const std::vector<std::u16string>& Lines() const { return lines_; }
    // The windows that must have opened: "caption: text" for a message box, the caption for the dialog.
    const QStringList& Windows() const { return windows_; }

private:
    const TQuestion& Question() const { return QuestionAt(position_ - 1); }

    void Answer()
    {
        const TQuestion& q = Question();
        const char16_t kind = walk_.Kinds[static_cast<std::size_t>(position_ - 1)];
        QCOMPARE(Q(q.Kind()), QString(QChar(kind)));
        rows_ = q.OptionCount();
        QVERIFY(rows_ > 0);
        const std::u16string& last = q.Option(rows_);
        free_ = last.starts_with(u"Текст|") ? rows_ : 0;
        freeLabel_ = free_ ? last.substr(6) : std::u16string();
        plain_ = free_ ? rows_ - 1 : rows_;
        given_.clear();
        // clang-format off
        switch (kind) {
        case u'1': Single(); break;
        case u'2': Multi(); break;
        case u'3': Grid(); break;
        case u'4': Ranking(); break;
        case u'5': SecondHalf(); break;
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

    // A label of the scale, after a click on another one that it must clear; beside the recommendation the
    // reason is ticked in between and stays. The institution's question takes its free-text alternative.
    void Single()
    {
        if (free_ && freeLabel_ != u"Почему?") {
            QVERIFY2(!walk_.Elsewhere.empty(), "the walk has no text for the institution");
            Tick(1);
            TypeFree(walk_.Elsewhere);
            QVERIFY(!Ticked(1));
            return;
        }
        const int chosen = position_ % plain_ + 1;
        const int other = chosen % plain_ + 1;
        Tick(other);
        if (free_)
            TypeFree(walk_.Why);
        Tick(chosen);
        QVERIFY(!Ticked(other));
        QVERIFY(!free_ || Ticked(free_));
        given_[chosen] = u"1";
    }

    // Two statements; the а half of the chosen pair stays empty, which Next accepts.
    void Multi()
    {
        if (position_ + 1 == walk_.PairB)
            return;
        for (int row : {position_ % plain_ + 1, (position_ + 2) % plain_ + 1}) {
            Tick(row);
            given_[row] = u"1";
        }
    }

    // The б half of a pair. On the chosen pair, empty after an empty а half it is refused with the message
    // naming both halves; its free-text statement is ticked then. The other б halves stay empty on even
    // positions and take one statement on odd ones.
    void SecondHalf()
    {
        if (position_ == walk_.PairB) {
            Refused(Q(std::u16string(walk_.PairMessage)));
            TypeFree(walk_.PairOther);
        } else if (position_ % 2 == 1) {
            const int row = position_ % plain_ + 1;
            Tick(row);
            given_[row] = u"1";
        }
    }

    // Row 1 says no: with a yes beside it the screen is refused; then the yes and the own difficulty.
    void NoOrYes()
    {
        QVERIFY(free_ > 3);
        Tick(1);
        Tick(3);
        Refused(Exclusive);
        Tick(1);
        QVERIFY(!Ticked(1) && Ticked(3));
        given_[3] = u"1";
        TypeFree(walk_.Difficulty);
    }

    // Every characteristic rated; with one of them left open the screen is refused first.
    void Grid()
    {
        QCOMPARE(free_, 0);
        QCOMPARE(AnswersForm->AnswerBox(1).ItemCount(), 6);
        const int open = rows_ / 2 + 1;
        auto rate = [this](int row) {
            const int item = (row + position_) % 6;
            Pick(row, item);
            given_[row] = Number(item + 1);
        };
        for (int row = 1; row <= rows_; ++row)
            if (row != open)
                rate(row);
        Refused(ChooseEveryList);
        rate(open);
    }

    // The statements ranked 1..n in an order of their own; the last list left empty is refused first, then
    // given the rank of the first list, which is refused as a repeat, then its own rank. The free-text item
    // is ticked with its text at the end.
    void Ranking()
    {
        QVERIFY(free_ > 0);
        QCOMPARE(AnswersForm->AnswerBox(1).ItemCount(), plain_);
        auto rank = [this](int row) { return 3 * row % plain_ + 1; };
        for (int row = 1; row < plain_; ++row)
            Pick(row, rank(row) - 1);
        Refused(ChooseEveryList);
        Pick(plain_, rank(1) - 1);
        Refused(NoRepeats);
        Pick(plain_, rank(plain_) - 1);
        for (int row = 1; row <= plain_; ++row)
            given_[row] = Number(rank(row));
        TypeFree(walk_.RankOther);
    }

    // Ticks the free-text row; the dialog opens with the row's label as its caption, the text is typed into it
    // key by key and kept with "Сохранить".
    void TypeFree(std::u16string_view text)
    {
        const std::u16string typed(text);
        Modal(
            Save, Q(freeLabel_), [this] { Tick(free_); },
            [typed](QWidget*) { TypeText(Widget<QTextEdit>(OtvetForm->OtvetMemo), typed); });
        QVERIFY(Ticked(free_));
        given_[free_] = typed;
    }

    // Next refused with the message: the question stays on screen and nothing is stored.
    void Refused(const QString& message)
    {
        const std::vector<std::u16string> before = *ResultLines;
        Modal(Ok, Careful + QStringLiteral(": ") + message, [] { ClickButton(AnswersForm->NextBut); });
        QCOMPARE(CurrentQuestion, position_ - 1);
        QVERIFY(*ResultLines == before);
    }

    void Leave()
    {
        if (position_ < static_cast<int>(walk_.Kinds.size())) {
            ClickButton(AnswersForm->NextBut);
            QCOMPARE(CurrentQuestion, position_);
            return;
        }
        QCOMPARE(Q(AnswersForm->NextBut.Caption()), Finish);
        QString label;
        Modal(
            Ok, SaveCaption + QStringLiteral(": ") + SaveQuestion, [] { ClickButton(AnswersForm->NextBut); },
            [&label](QWidget*) { label = Q(AnswersForm->AnswerLabel.Caption()); });
        QCOMPARE(label, Thanks);
    }

    // Runs an action that must open exactly one modal window; `act` works on the window, then the button is pressed.
    void Modal(const QString& button, const QString& shown, const std::function<void()>& action,
               std::function<void(QWidget*)> act = {})
    {
        if (QTest::currentTestFailed())
            return; // after a failure the screen is left as it is
        const std::size_t seen = modals_.Seen().size();
        windows_ << shown;
        modals_.Then(button, std::move(act));
        action();
        QVERIFY2(modals_.AllAnswered(), qPrintable(shown));
        QCOMPARE(modals_.Seen().size(), seen + 1);
        QCOMPARE(Shown(modals_.Seen().back()), shown);
    }

    const Walk& walk_;
    ModalHelper& modals_;
    int position_ = 0;
    int rows_ = 0;  // options of the question on screen
    int free_ = 0;  // its free-text row, 0 if none
    int plain_ = 0; // its rows without free text
    std::u16string freeLabel_;
    std::map<int, std::u16string> given_; // row → value of the question on screen
    std::vector<std::u16string> lines_;
    QStringList windows_;
};

// The file's lines: each must end with CR LF, the last one included.
QList<QByteArray> CrLfLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0) {
            lines << bytes.mid(from) + "<no CR LF at the end>";
            break;
        }
        lines << bytes.mid(from, end - from);
        from = end + 2;
    }
    return lines;
}

} // namespace

class TestSatisfaction : public ProgramTest {
    Q_OBJECT

private slots:

    void walkEveryQuestion_data()
    {
        QTest::addColumn<int>("walk");
        QTest::newRow("additional education, parent (10)") << 0;
        QTest::newRow("preschool education, educator (14)") << 1;
        QTest::newRow("general education, pupil (18)") << 2;
    }
    void walkEveryQuestion()
    {
        QFETCH(int, walk);
        const Walk& w = Walks[walk];
        TempCurrentFolder folder;
        ResultClock = [] { return ui::DateTime{2026, 12, 21, 14, 30, 55, 123}; };
        const std::vector<std::u16string> header{u"21.12.2026", Number(w.Code), u"1", u"7"};
        AnketaCode = static_cast<unsigned char>(w.Code);
        ResultLines = std::make_unique<std::vector<std::u16string>>(header);

        std::vector<std::u16string> answers;
        ModalHelper form;
        form.ThenClose([&](QWidget*) {
            ModalHelper modals;
            Respondent respondent(w, modals);
            respondent.AnswerAll();
            answers = respondent.Lines();
            QCOMPARE(modals.Unexpected(), 0);
            QStringList shown;
            for (const SeenModal& seen : modals.Seen())
                shown << Shown(seen);
            QCOMPARE(shown, respondent.Windows());
        });
        AnswersForm->ShowModal();
        QVERIFY(form.AllAnswered());
        QCOMPARE(form.Unexpected(), 0);
        if (QTest::currentTestFailed())
            return;

        QStringList expected;
        for (const auto& line : header)
            expected << Q(line);
        for (const auto& line : answers)
            expected << Q(line);
        QCOMPARE(folder.Files(), std::vector<std::string>{"14305512.dat"});
        const QByteArray bytes = QByteArray::fromStdString(folder.Read("14305512.dat"));

        QStringDecoder decoder("windows-1251");
        QVERIFY(decoder.isValid());
        QStringList lines;
        for (const QByteArray& line : CrLfLines(bytes)) {
            QVERIFY2(!line.contains('\r') && !line.contains('\n'), line.constData());
            lines << decoder.decode(line);
        }
        QCOMPARE(lines, expected);

        QStringEncoder encoder("windows-1251");
        QByteArray encoded;
        for (const QString& line : expected)
            encoded += QByteArray(encoder.encode(line)) + "\r\n";
        QVERIFY(!encoder.hasError());
        QCOMPARE(bytes, encoded);
    }
};

QTEST_MAIN(TestSatisfaction)
#include "tst_satisfaction.moc"
