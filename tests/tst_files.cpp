// The files library: a file that appears whole under a free name or not at all, also when the system fails it half
// way, and the UTF-8 conversions.
#include "files/AtomicFile.h"
#include "files/Seams.h"
#include "files/Text.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, so a comparison with non-empty bytes also
// fails when the file is missing.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates what stood there. The stream closes on return, so the bytes are in the file before the
// caller goes on.
void Put(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Directory iteration has no set order, hence the sort: callers compare whole lists. Dot files are
// listed too, so a leftover Hidden temporary shows up as well as a Part one.
QStringList Names(const fs::path& folder)
{
    QStringList names;
    for (const auto& entry : fs::directory_iterator(folder))
        names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

// Bytes of a given size that show where each part went: no two 8-byte pieces alike.
std::string Numbered(std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        char piece[16];
        // Seven digits and a newline make 8 bytes for any count below 10,000,000. The largest size
        // asked for here, 3 MiB, needs 393,216 pieces, so none grows longer and none repeats.
        std::snprintf(piece, sizeof piece, "%07zu\n", i);
        bytes += piece;
    }
    // The last piece may overshoot: for 100 bytes the loop stops at 104 and the cut drops the last
    // four.
    bytes.resize(size);
    return bytes;
}

enum class Taken { File, Folder, Link, DanglingLink };

// Takes a name in the folder in the given form; what stood there is checked to be untouched by Intact.
void Take(const fs::path& name, Taken how)
{
    switch (how) {
    case Taken::File:
        Put(name, "earlier\r\n");
        break;
    case Taken::Folder:
        fs::create_directory(name);
        break;
    case Taken::Link:
        Put(name.parent_path() / "target", "earlier\r\n");
        // A relative link target is resolved from the folder that holds the link, so this one
        // points at the file just written beside it.
        fs::create_symlink("target", name);
        break;
    case Taken::DanglingLink:
        fs::create_symlink("nowhere", name);
        break;
    }
}

// Uses symlink_status throughout because status would follow a link and report on its target,
// hiding a link that was replaced by a file. The result goes back to the caller since a QVERIFY in
// here would leave only this function, not the test.
bool Intact(const fs::path& name, Taken how)
{
    const auto folder = name.parent_path();
    switch (how) {
    case Taken::File:
        return fs::is_regular_file(fs::symlink_status(name)) && Read(name) == "earlier\r\n";
    case Taken::Folder:
        return fs::is_directory(fs::symlink_status(name)) && fs::is_empty(name);
    case Taken::Link:
        return fs::is_symlink(fs::symlink_status(name)) && Read(folder / "target") == "earlier\r\n";
    case Taken::DanglingLink:
        // Opening the name for writing through a dangling link would create the file it points to,
        // so "nowhere" must still be absent.
        return fs::is_symlink(fs::symlink_status(name)) && fs::read_symlink(name) == "nowhere" &&
               !fs::exists(folder / "nowhere");
    }
    // Reached only with a value outside the enumeration, as each case returns.
    return false;
}

// The file-size limit of the process, from Put until the object goes; the signal it raises is ignored, so that the
// write that crosses it fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // By default SIGXFSZ ends the process, so it must be ignored before the limit drops. The
        // old handler is kept for the destructor.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous_;
        // Only the soft limit is lowered. The hard limit stays, which is what lets an unprivileged
        // process raise the soft one again in the destructor.
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Goes in the reverse order of the constructor: the limit is lifted first, so no write can
    // cross the small limit once the signal has its old handler back.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    // A copy would restore the limit and the handler twice, the first time while the other object
    // still counts on them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

// Written out here as a number, so it has to change together with the buffer of AtomicFile: the
// sizes and offsets of the tests below are chosen around it.
constexpr std::size_t Buffered = 1 << 20; // what AtomicFile keeps before it writes

} // namespace

// Lets addColumn and QFETCH carry the enumeration through Qt's metatypes. It has to stand at
// global scope, after the type is defined and before the tests use it.
Q_DECLARE_METATYPE(Taken)

class TestFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Set anew by init for each test function and each data row.
    fs::path folder_;

private slots:
    // Qt Test calls this before every row. The folder name joins function and row tag, so each row
    // starts in an empty folder and can compare the complete list of names in it.
    void init()
    {
        QVERIFY(dir_.isValid());
        folder_ = fs::path(dir_.path().toStdString()) / QTest::currentTestFunction();
        if (QTest::currentDataTag())
            folder_ += std::string("-") + QTest::currentDataTag();
        fs::create_directories(folder_);
    }
    // Runs after a failed test too. A failing QCOMPARE returns at once, and without this the sync
    // error set by failedWriteLeavesNothing would carry over into later tests.
    void cleanup() { files::seams::FailSyncsWith(0); }

    void newFileHoldsItsBytesAndNothingElseStays()
    {
        const fs::path target = folder_ / "14305512.dat";
        const std::string bytes = "21.12.2026\r\n30\r\n";
        QCOMPARE(files::WriteNewFile(target, bytes), files::Error(0));
        QCOMPARE(Read(target), bytes);
        QCOMPARE(Names(folder_), QStringList{"14305512.dat"});
    }

    // The temporary file stands beside its target, under a name that tells whose it is.
    void temporaryNameTellsItsTarget_data()
    {
        QTest::addColumn<files::AtomicFile::Temporary>("naming");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("target"); // what PartTargetName reads back from the name
        QTest::newRow("part") << files::AtomicFile::Temporary::Part << R"(^14305512\.dat\.part\d{1,6}$)"
                              << "14305512.dat";
        QTest::newRow("hidden") << files::AtomicFile::Temporary::Hidden << R"(^\.14305512\.dat\.tmp\d{1,6}$)"
                                << "";
    }
    void temporaryNameTellsItsTarget()
    {
        QFETCH(files::AtomicFile::Temporary, naming);
        QFETCH(QString, pattern);
        QFETCH(QString, target);
        files::AtomicFile file;
        QCOMPARE(file.Create(folder_ / "14305512.dat", naming), files::Error(0));
        QCOMPARE(file.TemporaryPath().parent_path(), folder_);
        const QStringList names = Names(folder_);
        // Nothing is committed yet, so the temporary file must be the only entry; the target name
        // itself isn't created early.
        QCOMPARE(names.size(), 1);
        QVERIFY2(QRegularExpression(pattern).match(names[0]).hasMatch(), qPrintable(names[0]));
        const std::string name = names[0].toStdString();
        QCOMPARE(QString::fromStdString(std::string(files::PartTargetName(name))), target);
    }

    // Only ".part" with one to six digits after a target's name is a temporary name.
    void partTargetNameOfOtherNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("one digit") << "a.dat.part7"
                                   << "a.dat";
        QTest::newRow("no digits") << "a.dat.part"
                                   << "";
        // One digit above the longest accepted suffix, as "no digits" is one below the shortest.
        // An empty result means the name isn't a temporary one.
        QTest::newRow("seven digits") << "a.dat.part1234567"
                                      << "";
        QTest::newRow("letters") << "a.dat.part12a"
                                 << "";
        QTest::newRow("no target") << ".part123"
                                   << "";
        QTest::newRow("result file") << "14305512.dat"
                                     << "";
    }
    void partTargetNameOfOtherNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        const std::string bytes = name.toStdString();
        QCOMPARE(QString::fromStdString(std::string(files::PartTargetName(bytes))), target);
    }

    // A name that exists in any form is taken: seen before the writing, or taken while the file was written (the
    // commit itself then refuses it), and the file stays to be committed under another name.
    void takenNameIsKept_data()
    {
        QTest::addColumn<Taken>("how");
        QTest::addColumn<bool>("meanwhile");
        const std::pair<const char*, Taken> forms[] = {{"file", Taken::File},
                                                       {"folder", Taken::Folder},
                                                       {"link", Taken::Link},
                                                       {"dangling link", Taken::DanglingLink}};
        // Gives eight rows, each of the four forms once before the writing and once in the middle
        // of it.
        for (const auto& [name, how] : forms) {
            QTest::newRow(name) << how << false;
            QTest::newRow((std::string(name) + ", taken meanwhile").c_str()) << how << true;
        }
    }
    void takenNameIsKept()
    {
        QFETCH(Taken, how);
        QFETCH(bool, meanwhile);
        const fs::path target = folder_ / "14305512.dat";
        const std::string bytes = "21.12.2026\r\n30\r\n";
        if (!meanwhile) {
            Take(target, how);
            QCOMPARE(files::WriteNewFile(target, bytes), files::NameTaken);
            QVERIFY(Intact(target, how));
            // The folder also holds the taken name and, for a link, its target, so only names with
            // ".part" are looked for.
            QCOMPARE(Names(folder_).filter(".part"), QStringList());
            return;
        }
        files::AtomicFile file;
        QCOMPARE(file.Create(target, files::AtomicFile::Temporary::Part), files::Error(0));
        QCOMPARE(file.Write(bytes), files::Error(0));
        // The name was free at Create and is taken only now, so an early check can't catch it; the
        // refusal has to come from Commit.
        Take(target, how);
        QCOMPARE(file.Commit(target, false), files::NameTaken);
        QVERIFY(Intact(target, how));
        const fs::path other = folder_ / "14305513.dat";
        // The refused commit must neither close the file nor lose or repeat its bytes: the same
        // object now goes out whole under a free name.
        QCOMPARE(file.Commit(other, false), files::Error(0));
        QCOMPARE(Read(other), bytes);
        QVERIFY(Intact(target, how));
        QCOMPARE(Names(folder_).filter(".part"), QStringList());
    }

    void replacingCommitReplaces()
    {
        const fs::path target = folder_ / "table.csv";
        // The old text is longer than the new one, so writing over it in place would show: "later"
        // on top of "earlier" leaves "laterer".
        Put(target, "earlier");
        files::AtomicFile file;
        QCOMPARE(file.Create(target, files::AtomicFile::Temporary::Hidden), files::Error(0));
        QCOMPARE(file.Write("later"), files::Error(0));
        QCOMPARE(file.Commit(target, true), files::Error(0));
        QCOMPARE(Read(target), std::string("later"));
        QCOMPARE(Names(folder_), QStringList{"table.csv"});
    }

    // A write the system cuts short (here by the file-size limit) or a sync that fails leaves no file under the
    // name and no temporary file; the error is the system's.
    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("syncError");
        QTest::addColumn<int>("error");
        // 100000 bytes are more than the limit of 65536 but less than the buffer of 1048576, so
        // Write only keeps them and the error first appears in Commit.
        QTest::newRow("cut on the commit's write") << 100000 << 0 << EFBIG;
        QTest::newRow("cut on a write past the buffer") << int(3 * Buffered) << 0 << EFBIG;
        // 100 bytes without a size limit: writing succeeds and the sync is the first step to fail.
        QTest::newRow("sync fails") << 100 << EIO << EIO;
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(int, size);
        QFETCH(int, syncError);
        QFETCH(int, error);
        const fs::path target = folder_ / "14305512.dat";
        files::seams::FailSyncsWith(syncError);
        {
            // Declared before the file and so destroyed after it: the AtomicFile goes while the
            // limit still holds. The optional stays empty in the sync row, which needs no limit.
            std::optional<FileSizeLimit> limit;
            if (!syncError)
                limit.emplace(64 * 1024);
            files::AtomicFile file;
            QCOMPARE(file.Create(target, files::AtomicFile::Temporary::Part), files::Error(0));
            files::Error got = file.Write(Numbered(static_cast<std::size_t>(size)));
            if (size >= int(Buffered))
                QCOMPARE(got, files::Error(error)); // the write itself fails
            if (!got)
                got = file.Commit(target, false);
            QCOMPARE(got, files::Error(error));
            // An error sticks to the object. A second commit must repeat it and not put a partial
            // file under the name.
            QCOMPARE(file.Commit(target, false), files::Error(error)); // and stays failed
        }
        // Checked only after the AtomicFile is gone, so a temporary file removed by its destructor
        // counts as removed.
        QCOMPARE(Names(folder_), QStringList());
        // With the sync error off and the limit gone with the block, the same name must still be
        // free and usable.
        files::seams::FailSyncsWith(0);
        QCOMPARE(files::WriteNewFile(target, "whole"), files::Error(0));
        QCOMPARE(Read(target), std::string("whole"));
    }

    // A patch lands where it is meant to, whether that part is still in the buffer, already on the disk, or both.
    void patchLandsWhereverThePartIs_data()
    {
        QTest::addColumn<qulonglong>("offset");
        QTest::addColumn<int>("length");
        QTest::newRow("at the start, on the disk") << 0ull << 30;
        QTest::newRow("inside the part on the disk") << qulonglong(Buffered / 2) << 100;
        // Starts at Buffered - 10 and runs 100 bytes: the first 50 end at Buffered + 40, where the
        // disk part stops, and the other 50 fall into the buffer.
        QTest::newRow("across the flush") << qulonglong(Buffered + 40 - 50) << 100;
        QTest::newRow("in the buffer") << qulonglong(Buffered + 200) << 64;
        // Ends exactly at the size of the file, the last place a patch fits without growing it.
        QTest::newRow("up to the end") << qulonglong(Buffered + 40 + 1000 - 16) << 16;
    }
    void patchLandsWhereverThePartIs()
    {
        QFETCH(qulonglong, offset);
        QFETCH(int, length);
        const fs::path target = folder_ / "survey.xlsx";
        // A first write larger than the buffer goes straight to the disk, a small second one stays in the buffer.
        std::string expected = Numbered(Buffered + 40 + 1000);
        files::AtomicFile file;
        QCOMPARE(file.Create(target, files::AtomicFile::Temporary::Hidden), files::Error(0));
        QCOMPARE(file.Write(std::string_view(expected).substr(0, Buffered + 40)), files::Error(0));
        QCOMPARE(file.Write(std::string_view(expected).substr(Buffered + 40)), files::Error(0));
        QCOMPARE(file.Size(), std::uint64_t(expected.size()));
        // Proves the set-up the rows rely on: the first write is on the disk and the 1000 bytes of
        // the second are not. If the buffering changes, this fails before the patch is tried.
        QCOMPARE(fs::file_size(file.TemporaryPath()), std::uintmax_t(Buffered + 40));
        // Numbered yields only digits and newlines, so a '#' in a wrong place can't match by
        // chance.
        const std::string patch(static_cast<std::size_t>(length), '#');
        QCOMPARE(file.Patch(offset, patch), files::Error(0));
        expected.replace(offset, patch.size(), patch);
        // A patch overwrites and never moves the end, neither the counted size nor the place where
        // later bytes go.
        QCOMPARE(file.Size(), std::uint64_t(expected.size()));
        QCOMPARE(file.Commit(target, false), files::Error(0));
        QVERIFY(Read(target) == expected);
    }

    void missingFolderIsTheSystemsError()
    {
        files::AtomicFile file;
        QCOMPARE(file.Create(folder_ / "gone" / "14305512.dat", files::AtomicFile::Temporary::Part),
                 files::Error(ENOENT));
        // After a failed Create the object has no file, and Write answers with the library's own
        // NotOpen, not with the earlier ENOENT.
        QCOMPARE(file.Write("x"), files::NotOpen);
        QCOMPARE(files::WriteNewFile(folder_ / "gone" / "14305512.dat", "x"), files::Error(ENOENT));
    }

    void utf8BothWays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ASCII") << "Q,N,V" << QByteArray("Q,N,V");
        QTest::newRow("Cyrillic") << "Анкета" << QByteArray("\xD0\x90\xD0\xBD\xD0\xBA\xD0\xB5\xD1\x82\xD0\xB0");
        QTest::newRow("three bytes") << "№ — €" << QByteArray("\xE2\x84\x96 \xE2\x80\x94 \xE2\x82\xAC");
        // U+1F600 takes two UTF-16 units and four UTF-8 bytes. The byte literal is split before
        // "b" because b is a hex digit and would be read as part of the \x80 escape.
        QTest::newRow("a surrogate pair") << QString::fromUtf16(u"a\U0001F600b")
                                          << QByteArray("a\xF0\x9F\x98\x80"
                                                        "b");
        QTest::newRow("empty") << "" << QByteArray("");
    }
    void utf8BothWays()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, utf8);
        // QString counts its size in UTF-16 units, so a surrogate pair counts as two and is copied
        // whole.
        const std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        QCOMPARE(QByteArray::fromStdString(files::Utf8(units)), utf8);
        QVERIFY(files::Utf16(utf8.toStdString()) == units);
        QCOMPARE(files::PathUtf8(files::PathFromUtf8(utf8.toStdString())), utf8.toStdString());
    }

    // What makes no character becomes U+FFFD, one for each unit or sequence, and the text after it stays.
    void brokenTextBecomesReplacementCharacters_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("text");
        QTest::newRow("a lone continuation byte") << QByteArray("a\x80z") << QString::fromUtf16(u"a\uFFFDz");
        QTest::newRow("a sequence cut short") << QByteArray("a\xD0z") << QString::fromUtf16(u"a\uFFFDz");
        // A cut sequence gives one U+FFFD for each of its bytes here, not one for the whole: E2 84
        // becomes two. The decoder gives up one byte and tries again from the next.
        QTest::newRow("a sequence cut at the end") << QByteArray("a\xE2\x84") << QString::fromUtf16(u"a\uFFFD\uFFFD");
        QTest::newRow("an overlong slash") << QByteArray("\xC0\xAFz") << QString::fromUtf16(u"\uFFFD\uFFFDz");
        // ED A0 80 would decode to U+D800, which is no character by itself, so its three bytes
        // give three replacements.
        QTest::newRow("an encoded surrogate")
            << QByteArray("\xED\xA0\x80z") << QString::fromUtf16(u"\uFFFD\uFFFD\uFFFDz");
        // F4 90 80 80 would decode to U+110000, one past the last code point U+10FFFF.
        QTest::newRow("past the last character")
            << QByteArray("\xF4\x90\x80\x80z") << QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFDz");
        QTest::newRow("a byte no sequence starts with") << QByteArray("\xF8z") << QString::fromUtf16(u"\uFFFDz");
    }
    void brokenTextBecomesReplacementCharacters()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdU16String(files::Utf16(utf8.toStdString())), text);
    }

    void loneSurrogateBecomesReplacementCharacter()
    {
        // The first surrogate is a high one followed by a letter, the second a low one with
        // nothing before it to pair with. Each becomes EF BF BD, and the z between them stays.
        QCOMPARE(QByteArray::fromStdString(files::Utf8(u"a\xD800z\xDC00")), QByteArray("a\xEF\xBF\xBDz\xEF\xBF\xBD"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source and the generated code needs its
// definition.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
