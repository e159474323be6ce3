// The result file: its name from the moment of saving, its bytes after a respondent's real walk through the
// forms, a name that is already taken, and a saving that fails.
#include "support/Fixtures.h"
#include "support/ModalHelper.h"
#include "support/Program.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace testing;
namespace fs = std::filesystem;

namespace {

using namespace texts;

// Free texts as typed and as code page 1251 bytes.
struct FreeText {
    const char16_t* Typed;
    const char* Bytes;
};
constexpr FreeText Remarks{u"Анкета удобная, вопросы понятные, спасибо!",
                           "\xC0\xED\xEA\xE5\xF2\xE0 \xF3\xE4\xEE\xE1\xED\xE0\xFF, \xE2\xEE\xEF\xF0\xEE\xF1\xFB "
                           "\xEF\xEE\xED\xFF\xF2\xED\xFB\xE5, \xF1\xEF\xE0\xF1\xE8\xE1\xEE!"};
constexpr FreeText Why{u"Ребёнок, как правило, доволен — «Юный техник» №1",
                       "\xD0\xE5\xE1\xB8\xED\xEE\xEA, \xEA\xE0\xEA \xEF\xF0\xE0\xE2\xE8\xEB\xEE, "
                       "\xE4\xEE\xE2\xEE\xEB\xE5\xED \x97 \xAB\xDE\xED\xFB\xE9 \xF2\xE5\xF5\xED\xE8\xEA\xBB \xB9"
                       "1"};
constexpr FreeText Elsewhere{u"в Доме детского творчества, кружок «Умелые руки»",
                             "\xE2 \xC4\xEE\xEC\xE5 \xE4\xE5\xF2\xF1\xEA\xEE\xE3\xEE "
                             "\xF2\xE2\xEE\xF0\xF7\xE5\xF1\xF2\xE2\xE0, \xEA\xF0\xF3\xE6\xEE\xEA "
                             "\xAB\xD3\xEC\xE5\xEB\xFB\xE5 \xF0\xF3\xEA\xE8\xBB"};
constexpr FreeText LeadingComma{u",начинается с запятой, и ЗАГЛАВНЫЕ: ЁЖ",
                                ",\xED\xE0\xF7\xE8\xED\xE0\xE5\xF2\xF1\xFF \xF1 \xE7\xE0\xEF\xFF\xF2\xEE\xE9, \xE8 "
                                "\xC7\xC0\xC3\xCB\xC0\xC2\xCD\xDB\xC5: \xA8\xC6"};

std::string Line(const std::string& prefix, const FreeText& text) { return prefix + text.Bytes; }

QByteArray Crlf(const std::vector<std::string>& lines)
{
    QByteArray bytes;
    for (const auto& line : lines)
        bytes += QByteArray::fromStdString(line) + "\r\n";
    return bytes;
}

QStringList Texts(const std::vector<std::string>& asciiLines)
{
    QStringList texts;
    for (const auto& line : asciiLines)
        texts << QString::fromLatin1(line);
    return texts;
}

QStringList Names(const std::vector<std::string>& names)
{
    QStringList texts;
    for (const auto& name : names)
        texts << QString::fromStdString(name);
    return texts;
}

// "yyyy-MM-dd hh:mm:ss.zzz" as the clock reports it.
ui::DateTime Moment(const QString& text)
{
    const QStringList parts = text.split(u' ');
    const QDate d = QDate::fromString(parts.value(0), QStringLiteral("yyyy-MM-dd"));
    const QTime t = QTime::fromString(parts.value(1), QStringLiteral("hh:mm:ss.zzz"));
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

std::string Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

void SetResultLines(const std::vector<std::string>& asciiLines)
{
    ResultLines = std::make_unique<std::vector<std::u16string>>();
    for (const auto& line : asciiLines)
        ResultLines->emplace_back(line.begin(), line.end());
}

// What to do on the free-text dialog before "Сохранить" is pressed: type the text into its memo key by key.
std::function<void(QWidget*)> Typing(const FreeText& text)
{
    return [&text](QWidget*) { TypeText(Widget<QTextEdit>(OtvetForm->OtvetMemo), text.Typed); };
}

void Tick(int row) { ClickCheckBox(AnswersForm->AnswerRadio(row)); }
void Next() { ClickButton(AnswersForm->NextBut); }

// The row ticked on statement n of a walk; all five answers of the scale occur.
int StatementRow(int n) { return n * 3 % 5 + 1; }

std::vector<std::string> StatementLines(int count)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n)
        lines.push_back(std::to_string(n) + "," + std::to_string(StatementRow(n)) + ",1");
    return lines;
}

// Statements 1..count answered with StatementRow, Next pressed on all but the last one.
void AnswerStatements(int count)
{
    for (int n = 1; n <= count; ++n) {
        QCOMPARE(CurrentQuestion, n - 1);
        Tick(StatementRow(n));
        if (n < count)
            Next();
    }
}

// One respondent's turn as a person takes it: on the start form territory 7 and the age "12 лет", the start
// button, "ОК" on the introduction. Then `onQuestionnaire` works the questionnaire form; whatever it leaves
// open is closed by the window's close box. `category` is the one the edition's start form preselects.
void TakeTurn(int category, const std::function<void()>& onQuestionnaire)
{
    Form1->Show();
    Form1->CategorBox.SetItemIndex(category);
    PickItem(Form1->TerrBox, 6);
    const ui::StringList ages = Form1->YearsBox.Items();
    const auto age = std::find(ages.begin(), ages.end(), u"12 лет");
    QVERIFY(age != ages.end());
    PickItem(Form1->YearsBox, static_cast<int>(age - ages.begin()));

    ModalHelper start;
    QWidget* questionnaire = nullptr;
    start.Then(Ok).ThenClose([&](QWidget* shown) {
        questionnaire = shown;
        onQuestionnaire();
    });
    ClickButton(Form1->Button1);
    Widget(*Form1)->hide();
    QVERIFY(start.AllAnswered());
    QCOMPARE(start.Unexpected(), 0);
    QCOMPARE(start.Seen().front().name, QStringLiteral("InfoForm"));
    QCOMPARE(questionnaire, Widget(*AnswersForm));
}

enum class Cause { FolderNotWritable, FolderRemoved, WriteStopsHalfWay };

// Makes saving in the working folder fail from Put until Remove.
class Obstacle {
public:
    Obstacle(Cause cause, fs::path folder) : cause_(cause), folder_(std::move(folder)) {}
    ~Obstacle() { Remove(); }

    // Permissions do not stop root, so root writes as an ordinary user while the folder is read-only.
    static bool CanActAsOrdinaryUser()
    {
        return ::geteuid() != 0 || (::seteuid(OrdinaryUid) == 0 && ::seteuid(0) == 0);
    }

    void Put()
    {
        switch (cause_) {
        case Cause::FolderNotWritable:
            fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::remove);
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::add);
            asOrdinaryUser_ = ::geteuid() == 0 && ::seteuid(OrdinaryUid) == 0;
            break;
        case Cause::FolderRemoved:
            fs::remove_all(folder_);
            break;
        case Cause::WriteStopsHalfWay:
            ::getrlimit(RLIMIT_FSIZE, &fileSize_);
            previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
            {
                rlimit small = fileSize_;
                small.rlim_cur = 64;
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            break;
        }
        put_ = true;
    }

    void Remove()
    {
        if (!put_)
            return;
        put_ = false;
        switch (cause_) {
        case Cause::FolderNotWritable:
            if (asOrdinaryUser_ && ::seteuid(0) != 0)
                qFatal("cannot return to root");
            fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
            break;
        case Cause::FolderRemoved: // made anew under its old path
            fs::create_directory(folder_);
            break;
        case Cause::WriteStopsHalfWay:
            ::setrlimit(RLIMIT_FSIZE, &fileSize_);
            std::signal(SIGXFSZ, previousSignal_);
            break;
        }
    }

private:
    static constexpr uid_t OrdinaryUid = 65534;
    Cause cause_;
    fs::path folder_;
    bool put_ = false;
    bool asOrdinaryUser_ = false;
    rlimit fileSize_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

} // namespace

Q_DECLARE_METATYPE(Cause)

class TestResultFile : public ProgramTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramTest::initTestCase();
        fixtures::Install();
    }

    void nameFromTheMomentOfSaving_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("21st 14:30:55.123") << "2026-12-21 14:30:55.123" << "14305512.dat";
        QTest::newRow("3rd 09:05:07.045") << "2026-12-03 09:05:07.045" << "39050745.dat";
        QTest::newRow("3rd 09:05:07.007") << "2026-12-03 09:05:07.007" << "39050707.dat";
        QTest::newRow("millisecond 7") << "2026-12-21 14:30:55.007" << "14305507.dat";
        QTest::newRow("millisecond 45") << "2026-12-21 14:30:55.045" << "14305545.dat";
        QTest::newRow("millisecond 123") << "2026-12-21 14:30:55.123" << "14305512.dat";
        QTest::newRow("millisecond 50") << "2026-12-21 14:30:55.050" << "14305550.dat";
        QTest::newRow("millisecond 500") << "2026-12-21 14:30:55.500" << "14305550.dat";
        QTest::newRow("11th 04:30:55.500") << "2026-12-11 04:30:55.500" << "14305550.dat";
        QTest::newRow("1st 14:30:55.050") << "2026-12-01 14:30:55.050" << "14305550.dat";
        QTest::newRow("midnight") << "2027-01-01 00:00:00.000" << "10000000.dat";
        QTest::newRow("last moment of a day") << "2026-12-31 23:59:59.999" << "13595999.dat";
        // clang-format on
    }
    void nameFromTheMomentOfSaving()
    {
        QFETCH(QString, moment);
        QFETCH(QString, name);
        TempCurrentFolder folder;
        folder.SkipCheck(); // a header without answers: only the name and the bytes are in question here
        ResultClock = [m = Moment(moment)] { return m; };
        SetResultLines({"21.12.2026", "30", "15", "7"});
        ModalHelper unexpected;
        QVERIFY(AnswersForm->SaveResultFile());
        QCOMPARE(unexpected.Unexpected(), 0);
        QCOMPARE(Names(folder.Files()), QStringList{name});
        QCOMPARE(QByteArray::fromStdString(folder.Read(name.toStdString())),
                 QByteArray("21.12.2026\r\n30\r\n15\r\n7\r\n"));
    }

    // Each saving writes its own lines; a name already in the folder is kept as it is and the saving takes the
    // name of a later moment.
    void takenNameKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("existing"); // a file of the folder before the savings, if any
        QTest::addColumn<QStringList>("moments");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("11th 04:30:55.500, then 1st 14:30:55.050")
            << "" << QStringList{"2026-12-11 04:30:55.500", "2026-12-01 14:30:55.050"}
            << QStringList{"14305550.dat", "14305551.dat"};
        QTest::newRow("three savings at one moment")
            << "" << QStringList{"2026-12-21 14:30:55.050", "2026-12-21 14:30:55.050", "2026-12-21 14:30:55.050"}
            << QStringList{"14305550.dat", "14305551.dat", "14305552.dat"};
        QTest::newRow("later milliseconds of the same name")
            << "" << QStringList{"2026-12-21 14:30:55.123", "2026-12-21 14:30:55.123"}
            << QStringList{"14305512.dat", "14305513.dat"};
        QTest::newRow("into the next second") << "" << QStringList{"2026-12-21 14:30:55.999", "2026-12-21 14:30:55.999"}
                                              << QStringList{"14305599.dat", "14305600.dat"};
        QTest::newRow("into the next year") << "" << QStringList{"2026-12-31 23:59:59.999", "2026-12-31 23:59:59.999"}
                                            << QStringList{"13595999.dat", "10000000.dat"};
        QTest::newRow("a file the program did not write")
            << "14305512.dat" << QStringList{"2026-12-21 14:30:55.123"} << QStringList{"14305513.dat"};
    }
    void takenNameKeepsTheEarlierFile()
    {
        QFETCH(QString, existing);
        QFETCH(QStringList, moments);
        QFETCH(QStringList, names);
        TempCurrentFolder folder;
        folder.SkipCheck(); // headers without answers, and a file the program did not write
        const QByteArray foreign("written by someone else\r\n");
        if (!existing.isEmpty()) {
            QFile file(Q((folder.Path() / existing.toStdString()).u16string()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(foreign);
        }
        ModalHelper unexpected;
        for (int i = 0; i < moments.size(); ++i) {
            ResultClock = [m = Moment(moments[i])] { return m; };
            SetResultLines({"21.12.2026", "30", "15", std::to_string(i + 1)});
            QVERIFY(AnswersForm->SaveResultFile());
        }
        QCOMPARE(unexpected.Unexpected(), 0);

        QStringList all = names;
        if (!existing.isEmpty())
            all << existing;
        all.sort();
        QCOMPARE(Names(folder.Files()), all);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(QByteArray::fromStdString(folder.Read(names[i].toStdString())),
                     Crlf({"21.12.2026", "30", "15", std::to_string(i + 1)}));
        if (!existing.isEmpty())
            QCOMPARE(QByteArray::fromStdString(folder.Read(existing.toStdString())), foreign);
    }

    // The student edition's questionnaire answered statement by statement, with a change of mind on the
    // statement before the last after the last one was ticked.
    void studentWalkThroughTheForms()
    {
        TempCurrentFolder folder;
        ResultClock = [] { return Moment(QStringLiteral("2026-12-21 14:30:55.123")); };
        const std::string today = Today();
        const int changedRow = StatementRow(43) == 1 ? 2 : 1;
        TakeTurn(2, [&] {
            ModalHelper dialogs;
            QCOMPARE(int(AnketaCode), 30);
            QCOMPARE(int(LastQuestion), 43);
            AnswerStatements(44);
            ClickButton(AnswersForm->PrevBut);
            Tick(changedRow);
            Next();
            QVERIFY(AnswersForm->AnswerRadio(StatementRow(44)).Checked());
            dialogs.Then(Ok);
            Next();
            QVERIFY(!Widget(*AnswersForm)->isVisible());
            QCOMPARE(dialogs.Seen().size(), std::size_t(1));
            QCOMPARE(dialogs.Seen()[0].text, SaveQuestion);
            QCOMPARE(dialogs.Unexpected(), 0);
        });
        if (QTest::currentTestFailed())
            return;
        if (Today() != today)
            QSKIP("the turn went past midnight");

        // 48 lines: the header, then one line per statement in question order.
        std::vector<std::string> lines{today, "30", "15", "7"};
        for (const auto& line : StatementLines(44))
            lines.push_back(line);
        lines[4 + 43 - 1] = "43," + std::to_string(changedRow) + ",1";
        QCOMPARE(Names(folder.Files()), QStringList{"14305512.dat"});
        QCOMPARE(QByteArray::fromStdString(folder.Read("14305512.dat")), Crlf(lines));
    }

    // The parent edition's questionnaire: 44 statements, then the closing remarks with a comment typed into
    // the free-text dialog.
    void parentWalkWithClosingRemarks()
    {
        TempCurrentFolder folder;
        ResultClock = [] { return Moment(QStringLiteral("2026-12-03 09:05:07.045")); };
        const std::string today = Today();
        TakeTurn(0, [&] {
            ModalHelper dialogs;
            QCOMPARE(int(AnketaCode), 28);
            QCOMPARE(int(LastQuestion), 44);
            AnswerStatements(44);
            Next();
            QCOMPARE(CurrentQuestion, 44);
            dialogs.Then(Save, Typing(Remarks));
            Tick(1);
            QVERIFY(AnswersForm->AnswerRadio(1).Checked());
            dialogs.Then(Ok);
            Next();
            QVERIFY(!Widget(*AnswersForm)->isVisible());
            QCOMPARE(dialogs.Seen().size(), std::size_t(2));
            QCOMPARE(dialogs.Unexpected(), 0);
        });
        if (QTest::currentTestFailed())
            return;
        if (Today() != today)
            QSKIP("the turn went past midnight");

        std::vector<std::string> lines{today, "28", "15", "7"};
        for (const auto& line : StatementLines(44))
            lines.push_back(line);
        lines.push_back(Line("45,1,", Remarks));
        QCOMPARE(Names(folder.Files()), QStringList{"39050745.dat"});
        QCOMPARE(QByteArray::fromStdString(folder.Read("39050745.dat")), Crlf(lines));
    }

    // Every kind of question on the questionnaire form, free texts with Cyrillic letters, signs of the code page
    // and commas among them.
    void everyKindWithFreeTexts()
    {
        TempCurrentFolder folder;
        ResultClock = [] { return Moment(QStringLiteral("2026-12-03 09:05:07.007")); };
        // The fixture has no item on the start form: the header is put in as the start form would.
        AnketaCode = fixtures::Kinds;
        SetResultLines({"21.12.2026", "101", "1", "1"});
        ModalHelper form;
        form.ThenClose([](QWidget*) {
            ModalHelper dialogs;
            Tick(2);
            dialogs.Then(Save, Typing(Why));
            Tick(7); // "Почему?"
            Next();
            dialogs.Then(Save, Typing(Elsewhere));
            Tick(3); // "в другом УДО (указать)"
            Next();
            Tick(1);
            Tick(4);
            dialogs.Then(Save, Typing(LeadingComma));
            Tick(5); // "другое"
            Next();
            PickItem(AnswersForm->AnswerBox(1), 1);
            PickItem(AnswersForm->AnswerBox(2), 0);
            PickItem(AnswersForm->AnswerBox(3), 5);
            Next();
            const int ranks[] = {3, 1, 2, 7, 5, 4, 6};
            for (int k = 1; k <= 7; ++k)
                PickItem(AnswersForm->AnswerBox(k), ranks[k - 1] - 1);
            Next();
            Tick(2);
            Tick(3);
            Next();
            Tick(1);
            Next();
            QCOMPARE(CurrentQuestion, 7); // the closing remarks stay empty
            dialogs.Then(Ok);
            Next();
            QVERIFY(!Widget(*AnswersForm)->isVisible());
            QCOMPARE(dialogs.Seen().size(), std::size_t(4));
            QCOMPARE(dialogs.Unexpected(), 0);
        });
        AnswersForm->ShowModal();
        QVERIFY(form.AllAnswered());
        QCOMPARE(form.Unexpected(), 0);

        // clang-format off
        const std::vector<std::string> lines{
            "21.12.2026", "101", "1", "1",
            "1,2,1", Line("1,7,", Why),
            Line("2,3,", Elsewhere),
            "3,1,1", "3,4,1", Line("3,5,", LeadingComma),
            "4,1,2", "4,2,1", "4,3,6",
            "5,1,3", "5,2,1", "5,3,2", "5,4,7", "5,5,5", "5,6,4", "5,7,6",
            "6,2,1", "6,3,1",
            "7,1,1"};
        // clang-format on
        QCOMPARE(Names(folder.Files()), QStringList{"39050707.dat"});
        QCOMPARE(QByteArray::fromStdString(folder.Read("39050707.dat")), Crlf(lines));
    }

    // A saving that fails loses nothing: the error box names the file by its full path and gives the reason,
    // the form stays on the last question, and "Закончить" once the cause is gone saves the same answers, in
    // the folder the program was working in, also when that folder was removed and made anew. A folder name
    // that is not UTF-8 (a folder named in code page 1251) shows its bytes as "?".
    void failedSavingKeepsTheAnswers_data()
    {
        QTest::addColumn<Cause>("cause");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("folderName"); // of the working folder, made in the temporary one if given
        QTest::addColumn<QString>("folderShown");   // that name as the error box shows it
        const QByteArray cp1251("\xC0\xED\xEA\xE5\xF2\xFB"); // "Анкеты"
        QTest::newRow("folder not writable") << Cause::FolderNotWritable << EACCES << QByteArray() << QString();
        QTest::newRow("folder removed, then made anew") << Cause::FolderRemoved << ENOENT << QByteArray() << QString();
        QTest::newRow("write stops half way") << Cause::WriteStopsHalfWay << EFBIG << QByteArray() << QString();
        QTest::newRow("write stops half way in a folder with a Russian name")
            << Cause::WriteStopsHalfWay << EFBIG << QStringLiteral("Анкеты").toUtf8() << QStringLiteral("Анкеты");
        QTest::newRow("write stops half way in a folder named in code page 1251")
            << Cause::WriteStopsHalfWay << EFBIG << cp1251 << QStringLiteral("??????");
        QTest::newRow("folder named in code page 1251 removed, then made anew")
            << Cause::FolderRemoved << ENOENT << cp1251 << QStringLiteral("??????");
    }
    void failedSavingKeepsTheAnswers()
    {
        QFETCH(Cause, cause);
        QFETCH(int, error);
        QFETCH(QByteArray, folderName);
        QFETCH(QString, folderShown);
        if (cause == Cause::FolderNotWritable && !Obstacle::CanActAsOrdinaryUser())
            QSKIP("running as root without a way to write as an ordinary user");
        TempCurrentFolder temporary;
        fs::path folder = temporary.Path();
        QString shownFolder = Q(fs::canonical(folder).u16string());
        if (!folderName.isEmpty()) {
            folder /= fs::path(folderName.toStdString());
            fs::create_directory(folder);
            fs::current_path(folder);
            shownFolder += u'/' + folderShown;
        }
        const std::string name = "14305512.dat";
        ResultClock = [] { return Moment(QStringLiteral("2026-12-21 14:30:55.123")); };
        const std::string today = Today();
        const QString shownPath = shownFolder + u'/' + QString::fromStdString(name);
        Obstacle obstacle(cause, folder);
        std::vector<std::string> lines{today, "30", "15", "7"};
        for (const auto& line : StatementLines(44))
            lines.push_back(line);

        TakeTurn(2, [&] {
            ModalHelper dialogs;
            AnswerStatements(44);
            obstacle.Put();
            dialogs.Then(Ok).Then(Ok);
            Next();
            obstacle.Remove();

            QCOMPARE(dialogs.Seen().size(), std::size_t(2));
            const SeenModal& box = dialogs.Seen()[1];
            QCOMPARE(box.caption, Title);
            QVERIFY2(box.text.contains(shownPath), qPrintable(box.text));
            QVERIFY2(box.text.contains(QString::fromUtf8(std::strerror(error))), qPrintable(box.text));
            QVERIFY(Widget(*AnswersForm)->isVisible());
            QCOMPARE(CurrentQuestion, 43);
            QCOMPARE(Q(AnswersForm->NextBut.Caption()), Finish);
            QCOMPARE(Q(AnswersForm->AnswerLabel.Caption()), Thanks);
            QCOMPARE(ResultLineTexts(), Texts(lines));
            QCOMPARE(Names(FilesIn(folder)), QStringList());

            dialogs.Then(Ok);
            Next();
            QVERIFY(!Widget(*AnswersForm)->isVisible());
            QCOMPARE(dialogs.Seen().size(), std::size_t(3));
            QCOMPARE(dialogs.Unexpected(), 0);
        });
        obstacle.Remove();
        if (QTest::currentTestFailed())
            return;
        if (Today() != today)
            QSKIP("the turn went past midnight");
        QCOMPARE(Names(FilesIn(folder)), QStringList{QString::fromStdString(name)});
        QCOMPARE(QByteArray::fromStdString(ReadFile(folder / name)), Crlf(lines));
    }

    // The error box of a failed saving: the file's full path and the system's reason as a sentence of its own; when
    // every name is taken, the folder, as no one file is to blame.
    void savingFailureMessage_data()
    {
        QTest::addColumn<bool>("allNamesTaken");
        QTest::addColumn<QString>("message"); // FOLDER stands for the working folder's full path
        QTest::newRow("folder removed") << false
                                        << "Не удалось сохранить ответы в файл \"FOLDER/39050707.dat\".\r" +
                                               QString::fromLocal8Bit(std::strerror(ENOENT)) + u'.';
        QTest::newRow("all names taken") << true
                                         << QStringLiteral("Не удалось сохранить ответы в папку \"FOLDER\".\rВсе имена "
                                                           "файлов заняты.");
    }
    void savingFailureMessage()
    {
        QFETCH(bool, allNamesTaken);
        QFETCH(QString, message);
        TempCurrentFolder folder;
        const QString shown = Q(fs::current_path().u16string());
        ResultClock = [] { return Moment(QStringLiteral("2026-12-03 09:05:07.007")); };
        SetResultLines({"21.12.2026", "30", "15", "7"});
        if (allNamesTaken) {
            // Every moment names the same file, which is there already.
            ResultFileNamer = [](const ui::DateTime&) { return std::u16string(u"39050707.dat"); };
            std::ofstream("39050707.dat") << "earlier\r\n";
            folder.SkipCheck();
        } else {
            WorkingFolder(); // the program knows the folder by its path before it goes
            fs::remove_all(folder.Path());
        }
        ModalHelper box;
        box.Then(texts::Ok);
        QVERIFY(!AnswersForm->SaveResultFile());
        QVERIFY(box.AllAnswered());
        QCOMPARE(box.Seen().at(0).text, message.replace(QStringLiteral("FOLDER"), shown));
        if (!allNamesTaken)
            fs::create_directory(folder.Path());
    }

    // Pasted text is saved as code page 1251 text: the control characters of the C1 range, U+0098 among them,
    // which the code page leaves unassigned, are saved as "?", never as a byte of their own.
    void pastedTextIsCodePageText_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QByteArray>("bytes");
        QString range;
        for (char16_t c = 0x80; c <= 0x9F; ++c)
            range += QChar(c);
        QTest::newRow("U+0098") << QString(QChar(0x98)) << QByteArray("?");
        QTest::newRow("U+0098 between letters")
            << QStringLiteral("а") + QChar(0x98) + QStringLiteral("б") << QByteArray("\xE0?\xE1");
        QTest::newRow("beside signs of the code page")
            << QStringLiteral("€") + QChar(0x98) + QStringLiteral("—") << QByteArray("\x88?\x97");
        QTest::newRow("the whole C1 range") << range << QByteArray(32, '?');
    }
    void pastedTextIsCodePageText()
    {
        QFETCH(QString, pasted);
        QFETCH(QByteArray, bytes);
        TempCurrentFolder folder;
        ResultClock = [] { return Moment(QStringLiteral("2026-12-03 09:05:07.007")); };
        AnketaCode = fixtures::Kinds;
        SetResultLines({"21.12.2026", "101", "1", "1"});
        ModalHelper form;
        form.ThenClose([&](QWidget*) {
            ModalHelper dialog;
            Tick(2);
            dialog.Then(Save, [&](QWidget*) {
                QApplication::clipboard()->setText(pasted);
                QTest::keyClick(Widget<QTextEdit>(OtvetForm->OtvetMemo), Qt::Key_V, Qt::ControlModifier);
            });
            Tick(7); // "Почему?"
            QVERIFY(dialog.AllAnswered());
            AnswersForm->CaptureAnswers();
            QVERIFY(AnswersForm->SaveResultFile());
        });
        AnswersForm->ShowModal();
        QVERIFY(form.AllAnswered());
        QCOMPARE(QByteArray::fromStdString(folder.Read("39050707.dat")),
                 Crlf({"21.12.2026", "101", "1", "1", "1,2,1", "1,7," + bytes.toStdString()}));
    }
};

QTEST_MAIN(TestResultFile)
#include "tst_resultfile.moc"
