// The working folder as the program finds it when it starts: a folder that cannot take a result file or lies in
// the system's temporary folder is reported at once, and the temporary files of saves cut short are finished or
// named for the organiser.
#include "support/ModalHelper.h"
#include "support/Program.h"
#include "support/Validation.h"

#include "files/AtomicFile.h"
#include "files/Seams.h"
#include "start/FolderCheck.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;
using testing::Q;
using testing::Widget;
namespace texts = testing::texts;

namespace {

const QString Unfit = QStringLiteral(
    "В папку \"PATH\" нельзя записать файл: ответы респондентов сохранить не удастся.\rREASON\rЗакройте программу, "
    "скопируйте её в папку, в которую можно записывать (например, в папку на рабочем столе или на диске D:), и "
    "запустите её оттуда.");
const QString InTemporary = QStringLiteral(
    "Программа запущена из временной папки \"PATH\". Так бывает, когда её открывают прямо из архива: файлы с "
    "ответами пропадут вместе с этой папкой.\rЗакройте программу, распакуйте архив в обычную папку (например, на "
    "рабочий стол) и запустите программу оттуда.");
const QString LeftNotice =
    QStringLiteral("В папке \"PATH\" остались незавершённые сохранения ответов:NAMES\rПрограмма не смогла сделать из "
                   "них файлы ответов (они записаны не полностью или не проходят проверку) и оставила их как есть. "
                   "Передайте их вместе с файлами ответов.");

// A whole result file of the student edition.
std::string ResultBytes(int lastValue = 1)
{
    std::string bytes = "05.09.2024\r\n30\r\n15\r\n7\r\n";
    for (int q = 1; q <= 44; ++q)
        bytes += std::to_string(q) + "," + std::to_string(q == 44 ? lastValue : 1) + ",1\r\n";
    return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

QString SystemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)) + u'.'; }

// TMPDIR for the lifetime of the object.
class TemporaryFolderSet {
public:
    explicit TemporaryFolderSet(const fs::path& folder)
        : saved_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QByteArray::fromStdString(folder.string()));
    }
    ~TemporaryFolderSet()
    {
        if (had_)
            qputenv("TMPDIR", saved_);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray saved_;
    bool had_;
};

enum class Fault { None, SyncFails, FolderGone };

} // namespace

class StartFolderTest : public testing::ProgramTest {
    Q_OBJECT

private slots:
    void init() { ProgramTest::init(); }
    void cleanup()
    {
        files::seams::FailSyncsWith(0);
        files::seams::CutNextCommitAt(files::seams::Cut::None);
        ProgramTest::cleanup();
    }

    // The start checks the folder by writing a probe as saving writes a file and removing it, and says at once,
    // over the start form, what is wrong with it; a fit folder outside the temporary folder gets no message, and
    // no probe stays, whichever step failed.
    void folderChecked_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("temporary");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("error");
        QTest::newRow("fit") << Fault::None << false << QString() << 0;
        QTest::newRow("in the temporary folder") << Fault::None << true << InTemporary << 0;
        QTest::newRow("probe's sync fails") << Fault::SyncFails << false << Unfit << EIO;
        QTest::newRow("probe's sync fails in the temporary folder") << Fault::SyncFails << true << Unfit << EIO;
        QTest::newRow("folder gone") << Fault::FolderGone << false << Unfit << ENOENT;
    }
    void folderChecked()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, temporary);
        QFETCH(QString, message);
        QFETCH(int, error);
        testing::TempCurrentFolder current;
        const fs::path folder = current.Path() / "Анкеты";
        fs::create_directory(folder);
        WriteBytes(folder / "14305512.dat", ResultBytes());
        // The temporary folder is the test's own folder, or one beside the working folder.
        const fs::path elsewhere = current.Path() / "elsewhere";
        fs::create_directory(elsewhere);
        TemporaryFolderSet set(temporary ? current.Path() : elsewhere);
        if (fault == Fault::SyncFails)
            files::seams::FailSyncsWith(EIO);
        if (fault == Fault::FolderGone)
            fs::remove_all(folder);

        ModalHelper boxes;
        QWidget* owner = nullptr;
        if (!message.isEmpty())
            boxes.Then(texts::Ok, [&](QWidget* box) { owner = box->parentWidget(); });
        CheckWorkingFolder(*Form1, folder);
        files::seams::FailSyncsWith(0);

        QCOMPARE(boxes.Unexpected(), 0);
        if (message.isEmpty()) {
            QVERIFY(boxes.Seen().empty());
        } else {
            QCOMPARE(boxes.Seen().size(), std::size_t(1));
            QCOMPARE(boxes.Seen()[0].caption, texts::Title);
            QCOMPARE(
                boxes.Seen()[0].text,
                QString(message).replace(u"PATH"_qs, Q(folder.u16string())).replace(u"REASON"_qs, SystemWords(error)));
            QVERIFY(owner && owner->window() == Widget(*Form1));
        }
        if (fault != Fault::FolderGone) {
            QCOMPARE(testing::FilesIn(folder), std::vector<std::string>{"14305512.dat"});
            QCOMPARE(current.Read("Анкеты/14305512.dat"), ResultBytes());
        }
        current.SkipCheck();
    }

    // A save cut by a kill leaves its answers under a temporary name; the next start makes them a result file under
    // a free name, unless they are incomplete: those are left and named for the organiser.
    void cutSavesFinished_data()
    {
        QTest::addColumn<files::seams::Cut>("cut");
        QTest::addColumn<bool>("nameTaken"); // by another respondent's file
        QTest::addColumn<QString>("saved");  // the result file made of it, or none
        using files::seams::Cut;
        QTest::newRow("after writing") << Cut::AfterWriting << false << "14305512.dat";
        QTest::newRow("after the data's sync") << Cut::AfterSync << false << "14305512.dat";
        QTest::newRow("before the rename") << Cut::BeforeRename << false << "14305512.dat";
        QTest::newRow("before the rename, its name taken since") << Cut::BeforeRename << true << "39050707.dat";
        QTest::newRow("while writing") << Cut::WhileWriting << false << "";
    }
    void cutSavesFinished()
    {
        QFETCH(files::seams::Cut, cut);
        QFETCH(bool, nameTaken);
        QFETCH(QString, saved);
        testing::TempCurrentFolder folder;
        const TemporaryFolderSet away(folder.Path() / "not-here"); // the folder is not a temporary one
        ResultClock = [] { return ui::DateTime{2026, 12, 3, 9, 5, 7, 7}; };
        const std::string answers = ResultBytes();
        files::seams::CutNextCommitAt(cut);
        QCOMPARE(ui::WriteNewFile("14305512.dat", answers).Status, ui::WriteStatus::Failed);
        std::vector<std::string> before = folder.Files();
        QCOMPARE(before.size(), std::size_t(1));
        const std::string part = before[0];
        QVERIFY2(QRegularExpression(u"^14305512\\.dat\\.part\\d{6}$"_qs).match(QString::fromStdString(part)).hasMatch(),
                 part.c_str());
        const std::string other = ResultBytes(2);
        if (nameTaken)
            WriteBytes("14305512.dat", other);

        ModalHelper boxes;
        if (saved.isEmpty())
            boxes.Then(texts::Ok);
        CheckWorkingFolder(*Form1, folder.Path());

        QCOMPARE(boxes.Unexpected(), 0);
        std::vector<std::string> after{saved.toStdString()};
        if (nameTaken)
            after.push_back("14305512.dat");
        if (saved.isEmpty()) {
            after = {part};
            QCOMPARE(boxes.Seen().size(), std::size_t(1));
            QCOMPARE(boxes.Seen()[0].text, QString(LeftNotice)
                                               .replace(u"PATH"_qs, Q(folder.Path().u16string()))
                                               .replace(u"NAMES"_qs, u'\r' + QString::fromStdString(part)));
            folder.SkipCheck();
        } else {
            QVERIFY(boxes.Seen().empty());
            QCOMPARE(folder.Read(saved.toStdString()), answers);
        }
        std::sort(after.begin(), after.end());
        QCOMPARE(folder.Files(), after);
        if (nameTaken)
            QCOMPARE(folder.Read("14305512.dat"), other);
    }

    // Cut after the result file took its name and before the temporary one went (where a name is given by a link):
    // the same answers stand under both names, and only the temporary one goes. One whose bytes differ from the
    // file of its name is another respondent's, and one whose name is not its file's is not the same save.
    void cutAfterTheName_data()
    {
        QTest::addColumn<std::string>("partName");
        QTest::addColumn<int>("datValue");
        QTest::addColumn<std::vector<std::string>>("after");
        QTest::newRow("same bytes") << std::string("14305512.dat.part000042") << 1
                                    << std::vector<std::string>{"14305512.dat"};
        QTest::newRow("other bytes") << std::string("14305512.dat.part000042") << 2
                                     << std::vector<std::string>{"14305512.dat", "39050707.dat"};
        QTest::newRow("same bytes under another name")
            << std::string("14305513.dat.part000042") << 1 << std::vector<std::string>{"14305512.dat", "14305513.dat"};
    }
    void cutAfterTheName()
    {
        QFETCH(std::string, partName);
        QFETCH(int, datValue);
        QFETCH(std::vector<std::string>, after);
        testing::TempCurrentFolder folder;
        const TemporaryFolderSet away(folder.Path() / "not-here"); // the folder is not a temporary one
        ResultClock = [] { return ui::DateTime{2026, 12, 3, 9, 5, 7, 7}; };
        WriteBytes(partName, ResultBytes());
        WriteBytes("14305512.dat", ResultBytes(datValue));
        ModalHelper boxes;
        CheckWorkingFolder(*Form1, folder.Path());
        QVERIFY(boxes.Seen().empty());
        QCOMPARE(folder.Files(), after);
        QCOMPARE(folder.Read("14305512.dat"), ResultBytes(datValue));
    }

    // Only the program's own temporary files are touched, and only those whose answers are whole and pass the
    // result-file check become result files; the notice names every one left, in name order.
    void cutSavesLeft_data()
    {
        QTest::addColumn<std::vector<std::string>>("names");
        QTest::addColumn<std::vector<std::string>>("contents");
        QTest::addColumn<std::vector<std::string>>("left"); // named in the notice
        QTest::addColumn<std::vector<std::string>>("after");
        const std::string whole = ResultBytes();
        const std::string noLastBreak = whole.substr(0, whole.size() - 2);
        const std::string cutAtALine = whole.substr(0, whole.find("44,"));
        QTest::newRow("empty") << std::vector<std::string>{"14305512.dat.part000001"} << std::vector<std::string>{""}
                               << std::vector<std::string>{"14305512.dat.part000001"}
                               << std::vector<std::string>{"14305512.dat.part000001"};
        QTest::newRow("without its last line break and one cut at a line")
            << std::vector<std::string>{"14305512.dat.part2", "14305512.dat.part1"}
            << std::vector<std::string>{noLastBreak, cutAtALine}
            << std::vector<std::string>{"14305512.dat.part1", "14305512.dat.part2"}
            << std::vector<std::string>{"14305512.dat.part1", "14305512.dat.part2"};
        QTest::newRow("not the program's")
            << std::vector<std::string>{"notes.dat.part123456", "1430551.dat.part1", "14305512.dat.part1234567",
                                        "14305512.dat.part"}
            << std::vector<std::string>{whole, whole, whole, whole} << std::vector<std::string>{}
            << std::vector<std::string>{"1430551.dat.part1", "14305512.dat.part", "14305512.dat.part1234567",
                                        "notes.dat.part123456"};
        QTest::newRow("one whole, one not")
            << std::vector<std::string>{"14305512.dat.part000001", "39050707.dat.part000002"}
            << std::vector<std::string>{whole, cutAtALine} << std::vector<std::string>{"39050707.dat.part000002"}
            << std::vector<std::string>{"14305512.dat", "39050707.dat.part000002"};
    }
    void cutSavesLeft()
    {
        QFETCH(std::vector<std::string>, names);
        QFETCH(std::vector<std::string>, contents);
        QFETCH(std::vector<std::string>, left);
        QFETCH(std::vector<std::string>, after);
        testing::TempCurrentFolder folder;
        const TemporaryFolderSet away(folder.Path() / "not-here"); // the folder is not a temporary one
        folder.SkipCheck();
        for (std::size_t i = 0; i < names.size(); ++i)
            WriteBytes(names[i], contents[i]);
        ModalHelper boxes;
        if (!left.empty())
            boxes.Then(texts::Ok);
        CheckWorkingFolder(*Form1, folder.Path());
        QCOMPARE(boxes.Unexpected(), 0);
        QString listed;
        for (const std::string& name : left)
            listed += u'\r' + QString::fromStdString(name);
        if (left.empty())
            QVERIFY(boxes.Seen().empty());
        else
            QCOMPARE(
                boxes.Seen().at(0).text,
                QString(LeftNotice).replace(u"PATH"_qs, Q(folder.Path().u16string())).replace(u"NAMES"_qs, listed));
        QCOMPARE(folder.Files(), after);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (std::find(after.begin(), after.end(), names[i]) != after.end())
                QCOMPARE(folder.Read(names[i]), contents[i]);
    }
};

QTEST_MAIN(StartFolderTest)
#include "tst_startfolder.moc"
