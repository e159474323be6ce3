// The form layer's contract, on small forms of its own: what code changes, what a person's mouse and keys
// do, modal showing, the end of the program, message boxes and writing a new file.
#include "contract/ContractCases.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "support/Files.h"
#include "support/GuiTest.h"
#include "support/ModalHelper.h"
#include "support/Widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using testing::Entry;
using testing::FilesIn;
using testing::Q;
using testing::ReadFile;
using testing::U;
using testing::Widget;

namespace {

using contract::BoxGesture;
using contract::ButtonPair;
using contract::ComboGesture;
using contract::Dialog;
using contract::SheetState;
using contract::Step;

class Sheet : public contract::Sheet {
public:
    // Shows the sheet as the active window, so that keys go where a person's would.
    bool ShowActive()
    {
        Show();
        QWidget* w = Widget(*this);
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }
};

QStringList ToQt(const ui::StringList& list)
{
    QStringList out;
    for (const auto& s : list)
        out << Q(s);
    return out;
}

// Types the text into the widget key by key; a carriage return is the Enter key.
void Type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        const Qt::Key key = c == u'\r' ? Qt::Key_Return : Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
    }
}

// A click delivered through the window, as the window system delivers a person's click (so that a
// window blocked by a modal one does not get it).
void ClickThroughWindow(QWidget* w)
{
    QWindow* window = w->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), w->rect().center()));
}

enum class Place { Free, ExistingFile, ExistingFolder, ReadOnlyFolder, SizeLimit };

class RunForm : public ui::Form {
public:
    RunForm() : ui::Form("RunForm")
    {
        SetCaption(u"Главное окно");
        SetClientSize(200, 100);
    }
};
RunForm* MainRunForm = nullptr;
RunForm* OtherRunForm = nullptr;

// Root writes into read-only folders; for the write under test the process gives that privilege up.
class WithoutDacOverride {
public:
    WithoutDacOverride()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutDacOverride()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// What the tests of saving watch: every fsync the process makes while a watch is on, whether it was of a
// folder and of which one, and whether the watched file had its name by then.
struct Sync {
    bool folder;
    ino_t inode;
    bool named;
};
std::vector<Sync>* watchedSyncs = nullptr;
std::filesystem::path watchedName;

class SyncWatch {
public:
    SyncWatch(std::vector<Sync>& syncs, const std::filesystem::path& name)
    {
        watchedSyncs = &syncs;
        watchedName = name;
    }
    ~SyncWatch() { watchedSyncs = nullptr; }
};

// Pixels of the navy text colour, or near it where the text is smoothed.
int NavyPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() >= 90 && c.red() <= 60 && c.green() <= 60;
        }
    return count;
}

// Allocations made while it lives are not reported as leaks by the leak sanitizer, where one runs.
#if defined(__SANITIZE_ADDRESS__)
using LeaksIgnored = __lsan::ScopedDisabler;
#else
struct LeaksIgnored {};
#endif

// Locales built for the test from the system's locale sources, in a folder of their own (LOCPATH), so that the
// machine's set of locales stays as it is. Empty when the system cannot build the locale.
QString BuiltLocales(const QString& name)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + u'/' + name;
    if (!QFile::exists(path + QStringLiteral("/LC_CTYPE"))) {
        const QStringList parts = name.split(u'.');
        QProcess::execute(QStringLiteral("localedef"), {"-c", "-i", parts.value(0), "-f", parts.value(1), path});
        if (!QFile::exists(path + QStringLiteral("/LC_CTYPE")))
            return {};
    }
    return folder.path();
}

// The user's locale for the lifetime of the object, from the environment as a login sets it; the program's
// own locale is set from it too, or stays the C locale.
class UserLocale {
public:
    UserLocale(const QString& name, const QString& folder, bool programToo) : program_(std::setlocale(LC_ALL, nullptr))
    {
        for (const char* variable : {"LOCPATH", "LC_ALL", "LANGUAGE"})
            saved_.push_back({variable, qgetenv(variable), qEnvironmentVariableIsSet(variable)});
        qputenv("LOCPATH", folder.toLocal8Bit());
        qputenv("LC_ALL", name.toLatin1());
        qunsetenv("LANGUAGE");
        std::setlocale(LC_ALL, programToo ? "" : "C");
    }
    ~UserLocale()
    {
        for (const auto& variable : saved_) {
            if (variable.set)
                qputenv(variable.name, variable.value);
            else
                qunsetenv(variable.name);
        }
        std::setlocale(LC_ALL, program_.c_str());
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    struct Variable {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::string program_;
    std::vector<Variable> saved_;
};

} // namespace

// Sees each fsync of the process, then makes it.
extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat seen {};
    if (watchedSyncs && ::fstat(fd, &seen) == 0) {
        std::error_code ec;
        watchedSyncs->push_back({S_ISDIR(seen.st_mode), seen.st_ino, std::filesystem::exists(watchedName, ec)});
    }
    return real(fd);
}

namespace {

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(SheetState)
Q_DECLARE_METATYPE(BoxGesture)
Q_DECLARE_METATYPE(ComboGesture)
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(ui::ModalResult)
Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::WriteStatus)

class TestPlatform : public testing::GuiTest {
    Q_OBJECT
private slots:
    void settingFromCodeRunsNoHandler_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<SheetState>("expected");
        for (const auto& c : contract::FromCodeCases)
            QTest::newRow(c.name) << c.step << c.expected;
    }
    void settingFromCodeRunsNoHandler()
    {
        QFETCH(Step, step);
        QFETCH(SheetState, expected);
        Sheet sheet;
        QVERIFY(sheet.ShowActive());
        step(sheet);
        QCoreApplication::processEvents();
        QCOMPARE(sheet.HandlerRuns(), 0);
        QCOMPARE(sheet.Combo.ItemIndex(), expected.comboIndex);
        QCOMPARE(ToQt(sheet.Combo.Items()), ToQt(expected.comboItems));
        QCOMPARE(sheet.Combo.ItemCount(), int(expected.comboItems.size()));
        QCOMPARE(Q(sheet.Combo.Text()), ToQt(expected.comboItems).value(expected.comboIndex));
        QCOMPARE(sheet.Box.Checked(), expected.checked);
        QCOMPARE(ToQt(sheet.Notes.Lines()), ToQt(expected.memoLines));
        QCOMPARE(Q(sheet.Notes.Text()), Q(expected.memoText));
        QCOMPARE(Q(sheet.Line.Text()), Q(expected.editText));
    }

    void checkBoxMouseUp_data()
    {
        QTest::addColumn<BoxGesture>("gesture");
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("handlerRuns");
        QTest::addColumn<ui::MouseButton>("button");
        QTest::addColumn<bool>("seen"); // the state the handler sees
        QTest::addColumn<bool>("after");
        for (const auto& c : contract::BoxCases)
            QTest::newRow(c.name) << c.gesture << c.before << c.handlerRuns << c.button << c.seen << c.after;
    }
    void checkBoxMouseUp()
    {
        QFETCH(BoxGesture, gesture);
        QFETCH(bool, before);
        QFETCH(int, handlerRuns);
        Sheet sheet;
        QVERIFY(sheet.ShowActive());
        sheet.Box.SetChecked(before);
        auto* box = Widget<QCheckBox>(sheet.Box);
        switch (gesture) {
        case BoxGesture::LeftClick:
            testing::ClickCheckBox(sheet.Box, Qt::LeftButton);
            break;
        case BoxGesture::RightClick:
            testing::ClickCheckBox(sheet.Box, Qt::RightButton);
            break;
        case BoxGesture::LeftReleasedOutside: {
            // Through the window, which hands the release to the box that took the press.
            QWindow* window = box->window()->windowHandle();
            const QPoint centre = box->mapTo(box->window(), box->rect().center());
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre + QPoint(box->width() + 30, 0));
            break;
        }
        case BoxGesture::Space:
            sheet.Box.SetFocus();
            QVERIFY(sheet.Box.Focused());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            break;
        }
        QCOMPARE(int(sheet.mouseUps.size()), handlerRuns);
        if (handlerRuns) {
            QFETCH(ui::MouseButton, button);
            QFETCH(bool, seen);
            QCOMPARE(sheet.mouseUps[0].button, button);
            QCOMPARE(sheet.mouseUps[0].checked, seen);
        }
        QTEST(sheet.Box.Checked(), "after");
    }

    void comboBoxChangesOnlyOnPick_data()
    {
        QTest::addColumn<ComboGesture>("gesture");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        for (const auto& c : contract::ComboCases)
            QTest::newRow(c.name) << c.gesture << c.before << c.after;
    }
    void comboBoxChangesOnlyOnPick()
    {
        QFETCH(ComboGesture, gesture);
        QFETCH(int, before);
        QFETCH(int, after);
        Sheet sheet;
        QVERIFY(sheet.ShowActive());
        sheet.Combo.SetItemIndex(before);
        sheet.Combo.SetFocus();
        QVERIFY(sheet.Combo.Focused());
        auto* combo = Widget<QComboBox>(sheet.Combo);
        switch (gesture) {
        case ComboGesture::KeyDown:
            QTest::keyClick(combo, Qt::Key_Down);
            break;
        case ComboGesture::KeyUp:
            QTest::keyClick(combo, Qt::Key_Up);
            break;
        case ComboGesture::KeyEnd:
            QTest::keyClick(combo, Qt::Key_End);
            break;
        case ComboGesture::Letter:
            Type(combo, QStringLiteral("т"));
            break;
        case ComboGesture::MouseInList:
        case ComboGesture::KeysInList:
        case ComboGesture::EscapeList: {
            combo->showPopup();
            QAbstractItemView* list = combo->view();
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            if (gesture == ComboGesture::MouseInList) {
                QTest::qWait(QApplication::doubleClickInterval()); // a release right after opening is ignored
                const QRect item = list->visualRect(list->model()->index(after, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
            } else if (gesture == ComboGesture::KeysInList) {
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            } else {
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Escape);
            }
            QTRY_VERIFY(!list->window()->isVisible());
            break;
        }
        }
        QCOMPARE(sheet.Combo.ItemIndex(), after);
        const std::vector<int> picked = after == before ? std::vector<int>{} : std::vector<int>{after};
        QCOMPARE(sheet.changes, picked); // the handler runs once and sees the new selection
    }

    void memoTyping_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("keyFrom");
        QTest::addColumn<QString>("keyTo");
        QTest::addColumn<QString>("clipboard"); // pasted by ctrl+V after the keys
        QTest::addColumn<bool>("changePaste");
        QTest::addColumn<QString>("pasteTo");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const QString& keys, const QString& keyFrom, const QString& keyTo,
                            const QString& clipboard, bool changePaste, const QString& pasteTo, const QString& text) {
            QTest::newRow(name) << keys << keyFrom << keyTo << clipboard << changePaste << pasteTo << text;
        };
        const QString none;
        row("keys pass", "Да, я", none, none, none, false, none, "Да, я");
        row("a key changed", "мама", "а", "о", none, false, none, "момо");
        row("enter types a line break", "а\rб", none, none, none, false, none, "а\nб");
        row("escape types nothing", "а\rб", "\r", "\x1b", none, false, none, "аб");
        row("nothing types nothing", "абв", "б", "", none, false, none, "ав");
        row("paste seen", none, none, none, "первая строка\nвторая", false, none, "первая строка\nвторая");
        row("paste changed", none, none, none, "раз\nдва", true, "раз два", "раз два");
        row("paste after keys", "Ответ: ", none, none, "да", false, none, "Ответ: да");
        row("paste swallowed", "а", none, none, "лишнее", true, none, "а");
    }
    void memoTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QString, keyFrom);
        QFETCH(QString, keyTo);
        QFETCH(QString, clipboard);
        QFETCH(bool, changePaste);
        QFETCH(QString, pasteTo);
        Sheet sheet;
        if (!keyFrom.isEmpty())
            sheet.keyFrom = U(keyFrom);
        sheet.keyTo = U(keyTo);
        sheet.changePaste = changePaste;
        sheet.pasteTo = U(pasteTo);
        QVERIFY(sheet.ShowActive());
        sheet.Notes.SetFocus();
        auto* memo = Widget<QTextEdit>(sheet.Notes);
        Type(memo, keys);
        QCOMPARE(Q(sheet.keys), keys); // the handler sees every key as typed
        if (!clipboard.isEmpty()) {
            QApplication::clipboard()->setText(clipboard);
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Q(sheet.pasted), clipboard);
        }
        QTEST(Q(sheet.Notes.Text()), "text");
    }

    void modalForm_data()
    {
        QTest::addColumn<bool>("again");     // the form was shown and closed with Ok before
        QTest::addColumn<QString>("answer"); // the button pressed, or empty for the close box
        QTest::addColumn<ui::ModalResult>("result");
        for (const auto& c : contract::ModalCases)
            QTest::newRow(c.name) << c.again << Q(c.answer) << c.result;
    }
    void modalForm()
    {
        QFETCH(bool, again);
        QFETCH(QString, answer);
        Sheet owner;
        QVERIFY(owner.ShowActive());
        Dialog dialog;
        if (again) {
            ModalHelper earlier;
            earlier.Then(QStringLiteral("Готово"));
            QCOMPARE(dialog.ShowModal(), ui::ModalResult::Ok);
        }
        bool dialogIsModal = false;
        int ownerClicks = -1;
        bool stillOpen = false;
        ModalHelper modals;
        modals.Then(answer, [&](QWidget* modal) {
            dialogIsModal = modal == Widget(dialog) && QApplication::activeModalWidget() == modal;
            ClickThroughWindow(Widget(owner.Press));
            ownerClicks = owner.clicks;
            testing::ClickButton(dialog.More); // a button without a result leaves the form open
            stillOpen = modal->isVisible();
        });
        QTimer safety; // a form that is not modal is not answered; close it so that the test ends
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, &safety, [&] { dialog.Close(); });
        safety.start(5000);
        QTEST(dialog.ShowModal(), "result");
        QVERIFY(modals.AllAnswered());
        QCOMPARE(modals.Unexpected(), 0);
        QVERIFY(dialogIsModal);
        QCOMPARE(ownerClicks, 0);
        QCOMPARE(dialog.moreClicks, 1);
        QVERIFY(stillOpen);
        QVERIFY(!Widget(dialog)->isVisible());
        // Once the modal form is gone the same click reaches the owner.
        ClickThroughWindow(Widget(owner.Press));
        QCOMPARE(owner.clicks, 1);
    }

    // Enter presses the focused button, or else the form's default button; a form without one presses none,
    // as on Windows (no button becomes the default by itself).
    void enterPressesTheFocusedOrTheDefaultButton_data()
    {
        QTest::addColumn<bool>("firstIsDefault");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("pressed");
        for (const auto& c : contract::EnterCases)
            QTest::newRow(c.name) << c.firstIsDefault << QString::fromLatin1(c.focus) << Q(c.pressed);
    }
    void enterPressesTheFocusedOrTheDefaultButton()
    {
        QFETCH(bool, firstIsDefault);
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        ButtonPair form(firstIsDefault);
        form.Show();
        QWidget* window = Widget(form);
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* target = window->findChild<QWidget*>(focus);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(Q(form.pressed), pressed);
        QCOMPARE(Widget<QPushButton>(form.First)->isDefault(), firstIsDefault);
        QVERIFY(!Widget<QPushButton>(form.Second)->isDefault());
        form.Close();
    }

    void closingMainFormEndsRun_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("otherFirst"); // another form is shown and closed first
        QTest::newRow("Close") << false << false;
        QTest::newRow("close box") << true << false;
        QTest::newRow("another form closed before") << true << true;
    }
    void closingMainFormEndsRun()
    {
        QFETCH(bool, closeBox);
        QFETCH(bool, otherFirst);
        int argc = 1;
        char name[] = "tst_platform";
        char* argv[] = {name, nullptr};
        ui::Application application(argc, argv);
        RunForm& mainForm = application.CreateForm(MainRunForm);
        RunForm& other = application.CreateForm(OtherRunForm);
        bool mainShown = false, otherClosed = false, mainClosed = false, timedOut = false;
        QTimer first, second, safety;
        first.setSingleShot(true);
        second.setSingleShot(true);
        safety.setSingleShot(true);
        QObject::connect(&first, &QTimer::timeout, &first, [&] {
            mainShown = Widget(mainForm)->isVisible();
            if (otherFirst) {
                other.Show();
                other.Close();
                otherClosed = !Widget(other)->isVisible();
            }
            second.start(100);
        });
        QObject::connect(&second, &QTimer::timeout, &second, [&] {
            mainClosed = true;
            if (closeBox)
                Widget(mainForm)->windowHandle()->close();
            else
                mainForm.Close();
        });
        QObject::connect(&safety, &QTimer::timeout, &safety, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        first.start(50);
        safety.start(5000);
        QCOMPARE(application.Run(), 0);
        QVERIFY(!timedOut);
        QVERIFY(mainShown);
        QCOMPARE(otherClosed, otherFirst);
        QVERIFY(mainClosed); // Run went on until then
        QVERIFY(!Widget(mainForm)->isVisible());
    }

    void messageBox_data()
    {
        QTest::addColumn<ui::Buttons>("buttons");
        QTest::addColumn<QString>("answer"); // the button pressed, or empty for the close box
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<ui::ModalResult>("result");
        const QStringList ok{QStringLiteral("ОК")};
        const QStringList okCancel{QStringLiteral("ОК"), QStringLiteral("Отмена")};
        QTest::newRow("ok") << ui::Buttons::Ok << "ОК" << ok << ui::ModalResult::Ok;
        QTest::newRow("ok, close box") << ui::Buttons::Ok << QString() << ok << ui::ModalResult::Ok;
        QTest::newRow("ok cancel, ok") << ui::Buttons::OkCancel << "ОК" << okCancel << ui::ModalResult::Ok;
        QTest::newRow("ok cancel, cancel") << ui::Buttons::OkCancel << "Отмена" << okCancel << ui::ModalResult::Cancel;
        QTest::newRow("ok cancel, close box")
            << ui::Buttons::OkCancel << QString() << okCancel << ui::ModalResult::Cancel;
    }
    void messageBox()
    {
        QFETCH(ui::Buttons, buttons);
        QFETCH(QString, answer);
        QFETCH(QStringList, shown);
        Sheet owner;
        QVERIFY(owner.ShowActive());
        QMessageBox::Icon icon = QMessageBox::Warning;
        bool iconless = false;
        QWidget* parent = nullptr;
        QStringList seenButtons;
        ModalHelper modals;
        modals.Then(answer, [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            icon = box->icon();
            iconless = box->iconPixmap().isNull();
            parent = box->parentWidget();
            for (QAbstractButton* b : box->buttons())
                if (b->isVisible())
                    seenButtons << b->text();
        });
        const ui::ModalResult result =
            ui::MessageBox(owner, u"Ответы на анкету  не будут сохранены.", u"Внимание!", buttons);
        QCOMPARE(modals.Unexpected(), 0);
        QCOMPARE(int(modals.Seen().size()), 1);
        QCOMPARE(modals.Seen()[0].caption, QStringLiteral("Внимание!"));
        QCOMPARE(modals.Seen()[0].text, QStringLiteral("Ответы на анкету  не будут сохранены."));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QVERIFY(iconless);
        QCOMPARE(parent, Widget(owner));
        seenButtons.sort();
        shown.sort();
        QCOMPARE(seenButtons, shown);
        QTEST(result, "result");
    }

    void writeNewFile_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ui::WriteStatus>("status");
        const QByteArray lines("06.05.2024\r\n28\r\n7\r\n12\r\n1,1,2\r\n");
        QTest::newRow("text lines") << Place::Free << lines << ui::WriteStatus::Written;
        QTest::newRow("every byte value") << Place::Free << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all += char(b);
            return all;
        }() << ui::WriteStatus::Written;
        QTest::newRow("nothing") << Place::Free << QByteArray() << ui::WriteStatus::Written;
        QTest::newRow("name of a file") << Place::ExistingFile << lines << ui::WriteStatus::NameTaken;
        QTest::newRow("name of a folder") << Place::ExistingFolder << lines << ui::WriteStatus::NameTaken;
        QTest::newRow("read-only folder") << Place::ReadOnlyFolder << lines << ui::WriteStatus::Failed;
        QTest::newRow("fails half way") << Place::SizeLimit << QByteArray(256 * 1024, 'x') << ui::WriteStatus::Failed;
    }
    void writeNewFile()
    {
        QFETCH(Place, place);
        QFETCH(QByteArray, bytes);
        QFETCH(ui::WriteStatus, status);
        testing::TempCurrentFolder folder;
        const std::string old = "an answer saved before\r\n";
        std::filesystem::path target = "0605101530.dat";
        switch (place) {
        case Place::ExistingFile:
            std::ofstream(target, std::ios::binary) << old;
            break;
        case Place::ExistingFolder:
            std::filesystem::create_directory(target);
            break;
        case Place::ReadOnlyFolder:
            std::filesystem::create_directory("locked");
            std::filesystem::permissions("locked",
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            target = "locked" / target;
            break;
        default:
            break;
        }
        ui::WriteResult result;
        if (place == Place::ReadOnlyFolder) {
            WithoutDacOverride unprivileged;
            const int probe = ::open("locked/probe", O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (probe >= 0) {
                ::close(probe);
                QSKIP("this process writes into read-only folders");
            }
            result = ui::WriteNewFile(target, bytes.toStdString());
        } else if (place == Place::SizeLimit) {
            rlimit saved{};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
            rlimit small = saved;
            small.rlim_cur = 16 * 1024;
            auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            const bool limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            if (limited)
                result = ui::WriteNewFile(target, bytes.toStdString());
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previousHandler);
            QVERIFY(limited);
        } else {
            result = ui::WriteNewFile(target, bytes.toStdString());
        }
        QCOMPARE(result.Status, status);
        QCOMPARE(result.Reason.empty(), status != ui::WriteStatus::Failed);
        const std::vector<std::string> left = FilesIn(target.parent_path().empty() ? "." : target.parent_path());
        if (status == ui::WriteStatus::Failed) {
            QCOMPARE(left, std::vector<std::string>{}); // neither the file nor a temporary one
        } else {
            QCOMPARE(left, std::vector<std::string>{target.filename().string()});
            if (place == Place::ExistingFile)
                QCOMPARE(ReadFile(target), old);
            else if (place == Place::Free)
                QCOMPARE(QByteArray::fromStdString(ReadFile(target)), bytes);
        }
    }

    // A click anywhere on the 17 x 17 box toggles it before the handler runs, also on its edges and its top row,
    // where the style draws no square.
    void checkBoxTakesClicksOnItsWholeBox_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("top left corner") << QPoint(0, 0);
        QTest::newRow("top row") << QPoint(8, 0);
        QTest::newRow("top right corner") << QPoint(16, 0);
        QTest::newRow("right edge") << QPoint(16, 8);
        QTest::newRow("bottom right corner") << QPoint(16, 16);
        QTest::newRow("bottom edge") << QPoint(8, 16);
        QTest::newRow("left edge") << QPoint(0, 8);
    }
    void checkBoxTakesClicksOnItsWholeBox()
    {
        QFETCH(QPoint, point);
        Sheet sheet;
        QVERIFY(sheet.ShowActive());
        auto* box = Widget<QCheckBox>(sheet.Box);
        QCOMPARE(box->size(), QSize(17, 17));
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, point);
        QVERIFY(sheet.Box.Checked());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, point);
        QVERIFY(!sheet.Box.Checked());
        QCOMPARE(int(sheet.mouseUps.size()), 2);
        QVERIFY(sheet.mouseUps[0].checked);
        QVERIFY(!sheet.mouseUps[1].checked);
    }

    // A control that comes up under the pointer has the pointer over it at once, as it has when the pointer comes
    // to it; one that comes up beside it has not. The pointer was elsewhere when the box last came up, and the
    // mouse goes on working on the box.
    void controlShownUnderThePointerHasIt_data()
    {
        QTest::addColumn<QPoint>("pointer"); // on the sheet; the box is at (10, 50), 17 x 17
        QTest::addColumn<bool>("over");
        QTest::newRow("over the box") << QPoint(18, 58) << true;
        QTest::newRow("over its top left corner") << QPoint(10, 50) << true;
        QTest::newRow("over its bottom right corner") << QPoint(26, 66) << true;
        QTest::newRow("just beside it") << QPoint(27, 58) << false;
        QTest::newRow("just above it") << QPoint(18, 49) << false;
    }
    void controlShownUnderThePointerHasIt()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, over);
        Sheet sheet;
        sheet.Show();
        QWidget* w = Widget(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* box = Widget<QCheckBox>(sheet.Box);
        QCursor::setPos(w->mapToGlobal(QPoint(200, 60)));
        QTRY_VERIFY(w->underMouse());
        sheet.Box.SetVisible(false);
        sheet.Box.SetVisible(true);
        QVERIFY(!box->underMouse());
        sheet.Box.SetVisible(false);
        QCursor::setPos(w->mapToGlobal(pointer));
        QCoreApplication::processEvents();
        sheet.Box.SetVisible(true);
        QCOMPARE(box->underMouse(), over);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(sheet.Box.Checked());
        QCOMPARE(int(sheet.mouseUps.size()), 1);
    }

    // An unticked check box's border stands out from the white around it by 3:1 (a control's boundary), enabled
    // or disabled: on each side of the box, the step from the colour outside it to its darkest edge pixel.
    void checkBoxBorderStandsOut_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void checkBoxBorderStandsOut()
    {
        QFETCH(bool, enabled);
        Sheet sheet;
        sheet.SetBackground(ui::colors::White);
        sheet.Box.SetEnabled(enabled);
        QVERIFY(sheet.ShowActive());
        sheet.Box.native().widget->clearFocus(); // the ring around a focused box is not its border
        const QImage image = Widget(sheet.Box)->grab().toImage();
        const QRgb outside = image.pixel(0, 0);
        const int w = image.width(), h = image.height();
        const std::pair<QPoint, QPoint> sides[] = {
            {{w / 2, 0}, {0, 1}}, {{w / 2, h - 1}, {0, -1}}, {{0, h / 2}, {1, 0}}, {{w - 1, h / 2}, {-1, 0}}};
        for (const auto& [start, inward] : sides) {
            double border = 1;
            for (QPoint p = start; image.rect().contains(p) && p != QPoint(w / 2, h / 2); p += inward)
                border = std::max(border, testing::ContrastRatio(outside, image.pixel(p)));
            QVERIFY2(border >= 3,
                     qPrintable(QStringLiteral("%1:1 from %2,%3").arg(border).arg(start.x()).arg(start.y())));
        }
    }

    // A disabled control is drawn in the disabled grey, whatever text colour it was given.
    void disabledControlLooksDisabled_data()
    {
        QTest::addColumn<bool>("colourFirst");
        QTest::newRow("colour given, then disabled") << true;
        QTest::newRow("disabled, then colour given") << false;
    }
    void disabledControlLooksDisabled()
    {
        QFETCH(bool, colourFirst);
        Sheet sheet;
        sheet.Combo.SetItemIndex(0);
        if (colourFirst)
            sheet.Combo.SetTextColor(ui::colors::Navy);
        sheet.Combo.SetEnabled(false);
        if (!colourFirst)
            sheet.Combo.SetTextColor(ui::colors::Navy);
        QVERIFY(sheet.ShowActive());
        auto* combo = Widget<QComboBox>(sheet.Combo);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            QCOMPARE(combo->palette().color(QPalette::Disabled, role).rgb(), testing::ToRgb(ui::DisabledTextColour));
        QCOMPARE(NavyPixels(combo->grab().toImage()), 0);
        sheet.Combo.SetEnabled(true);
        QVERIFY(NavyPixels(combo->grab().toImage()) > 0);
    }

    // A combo box's list has the box's font and is enabled with the box, whenever the list was first made: before
    // the font was set, when the box is first measured, or when it first opens while the box is disabled.
    void comboListFollowsTheBox_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<bool>("measuredFirst");
        QTest::addColumn<bool>("disabledFirst");
        QTest::newRow("font set, then opened") << false << false << false;
        QTest::newRow("opened, font set, opened") << true << false << false;
        QTest::newRow("measured, font set, measured, opened") << false << true << false;
        QTest::newRow("font set, opened disabled, enabled, opened") << false << false << true;
    }
    void comboListFollowsTheBox()
    {
        QFETCH(bool, openedBefore);
        QFETCH(bool, measuredFirst);
        QFETCH(bool, disabledFirst);
        Sheet sheet;
        QVERIFY(sheet.ShowActive());
        auto* combo = Widget<QComboBox>(sheet.Combo);
        const auto open = [combo] {
            combo->showPopup();
            QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
        };
        if (openedBefore) {
            open();
            combo->hidePopup();
        }
        if (measuredFirst)
            combo->sizeHint(); // as the box measured with the font it had
        sheet.Combo.SetFont({u"Arial", 17});
        if (measuredFirst) {
            QComboBox reference;
            reference.addItems(ToQt(Sheet::Items));
            reference.setFont(combo->font());
            QCOMPARE(combo->sizeHint(), reference.sizeHint());
        }
        if (disabledFirst) {
            sheet.Combo.SetEnabled(false);
            open();
            QVERIFY(!combo->view()->isEnabled());
            combo->hidePopup();
            sheet.Combo.SetEnabled(true);
        }
        open();
        QCOMPARE(combo->view()->font().pixelSize(), 17);
        QVERIFY(combo->view()->isEnabled());
        combo->hidePopup();
    }

    // The memo's maximum length, as the contract's table has it.
    void memoMaximumLength_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < contract::MemoLimitCases.size(); ++i)
            QTest::newRow(contract::MemoLimitCases[i].name) << int(i);
    }
    void memoMaximumLength()
    {
        QFETCH(int, index);
        const contract::MemoLimitCase& c = contract::MemoLimitCases[std::size_t(index)];
        Sheet sheet;
        sheet.Notes.SetMaxLength(contract::MemoLimit);
        int limits = 0;
        sheet.Notes.OnLimit = [&] { ++limits; };
        sheet.Notes.SetText(c.earlier);
        QVERIFY(sheet.ShowActive());
        sheet.Notes.SetFocus();
        auto* memo = Widget<QTextEdit>(sheet.Notes);
        memo->moveCursor(QTextCursor::End);
        if (c.selectAll)
            memo->selectAll();
        const QString text = Q(c.text);
        switch (c.entry) {
        case contract::MemoEntry::Keys:
            testing::EnterText(memo, Entry::Keys, text);
            break;
        case contract::MemoEntry::Paste:
            testing::EnterText(memo, Entry::Paste, text);
            break;
        case contract::MemoEntry::ShiftInsert:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(memo, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case contract::MemoEntry::Commit:
            testing::EnterText(memo, Entry::InputMethod, text);
            break;
        case contract::MemoEntry::CommitByCharacters:
            for (const char32_t character : text.toUcs4())
                testing::EnterText(memo, Entry::InputMethod, QString::fromUcs4(&character, 1));
            break;
        }
        QCOMPARE(Q(sheet.Notes.Text()), Q(c.expected));
        QCOMPARE(limits > 0, c.cut);
        if (contract::EntersWhole(c.entry))
            QCOMPARE(Q(sheet.pasted), text);
        else if (c.entry == contract::MemoEntry::Keys)
            QCOMPARE(Q(sheet.pasted), QString());
    }

    // The system's reason for a failure is in the user's language where the system has one, converted from the
    // character set of the user's locale, whatever locale the program itself runs in.
    void failureReasonInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");  // the user's; built for the test unless it is C
        QTest::addColumn<bool>("programToo"); // the program runs in it as well, as a Qt program does
        QTest::addColumn<QString>("reason");
        const QString missing = QStringLiteral("Нет такого файла или каталога.");
        QTest::newRow("C") << "C" << false << "No such file or directory.";
        QTest::newRow("Russian in code page 1251") << "ru_RU.CP1251" << true << missing;
        QTest::newRow("Russian in code page 1251, the program in C") << "ru_RU.CP1251" << false << missing;
        QTest::newRow("Russian in UTF-8, the program in C") << "ru_RU.UTF-8" << false << missing;
        QTest::newRow("Russian in KOI8-R") << "ru_RU.KOI8-R" << true << missing;
    }
    void failureReasonInTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, programToo);
        QString folder;
        if (locale != u"C") {
            if (!QFile::exists(QStringLiteral("/usr/share/locale/ru/LC_MESSAGES/libc.mo")))
                QSKIP("the system has no Russian messages (Debian package libc-l10n)");
            folder = BuiltLocales(locale);
            if (folder.isEmpty())
                QSKIP("localedef cannot build the locale (Debian package locales)");
        }
        testing::TempCurrentFolder current;
        ui::WriteResult result;
        {
            UserLocale user(locale, folder, programToo);
            // The C library's newlocale keeps the list it makes of LOCPATH (glibc 2.36): not this program's leak.
            [[maybe_unused]] LeaksIgnored ignored;
            result = ui::WriteNewFile("missing/0605101530.dat", "1\r\n");
        }
        QCOMPARE(result.Status, ui::WriteStatus::Failed);
        QTEST(Q(result.Reason), "reason");
    }

    // The new name reaches the disk with the data: the file is synced before it takes its name, and its folder
    // after.
    void folderSyncedAfterTheName_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("in the current folder") << "0605101530.dat";
        QTest::newRow("in a folder below it") << "answers/0605101530.dat";
        QTest::newRow("by its full path") << "FULL/answers/0605101530.dat";
    }
    void folderSyncedAfterTheName()
    {
        QFETCH(QString, target);
        testing::TempCurrentFolder current;
        std::filesystem::create_directory("answers");
        target.replace(QStringLiteral("FULL"), Q(current.Path().u16string()));
        const std::filesystem::path path = target.toStdString();
        std::vector<Sync> syncs;
        {
            SyncWatch watch(syncs, path);
            QCOMPARE(ui::WriteNewFile(path, "1\r\n").Status, ui::WriteStatus::Written);
        }
        struct stat folder {};
        QCOMPARE(::stat(path.parent_path().empty() ? "." : path.parent_path().c_str(), &folder), 0);
        QVERIFY(std::any_of(syncs.begin(), syncs.end(), [](const Sync& s) { return !s.folder && !s.named; }));
        QVERIFY(std::any_of(syncs.begin(), syncs.end(),
                            [&](const Sync& s) { return s.folder && s.named && s.inode == folder.st_ino; }));
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
