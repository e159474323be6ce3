// The program's own start: the start form is shown as soon as it exists, and the other three forms are created
// behind it while the program is idle. What a person does meanwhile is handled at once; a valid press of the start
// button made before the other forms exist finds them made whole when the introduction opens, and is neither lost
// nor handled twice.
#include "start/Program.h"
#include "support/ModalHelper.h"
#include "support/Program.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

using testing::Widget;

namespace {

bool AllForms() { return AnswersForm && OtvetForm && InfoForm; }

// As soon as the start form is being shown, fills in a complete profile and queues a person's click on the start
// button as the window system delivers one; then notes which forms existed when the click reached the start form.
class Person : public QObject {
public:
    int presses = 0;
    bool allFormsAtPress = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // After the form's show handler has run.
        if (!queued_ && e->type() == QEvent::ShowToParent && Form1 && watched == Widget(*Form1)) {
            queued_ = true;
            Form1->TerrBox.SetItemIndex(6);
            Form1->AnketaBoxChange();
            Form1->YearsBox.SetItemIndex(1);
            Queue();
        }
        if (e->type() == QEvent::MouseButtonPress && Form1 && watched == Widget(Form1->Button1)) {
            if (!presses)
                allFormsAtPress = AllForms();
            ++presses;
        }
        return false;
    }

private:
    void Queue()
    {
        QWindow* window = Widget(*Form1)->windowHandle();
        using Queued = QWindowSystemInterface::AsynchronousDelivery;
        QWidget* button = Widget(Form1->Button1);
        const QPointF at = button->mapTo(Widget(*Form1), button->rect().center());
        const QPointF global = window->mapToGlobal(at.toPoint());
        QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::LeftButton, Qt::LeftButton,
                                                         QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::NoButton, Qt::LeftButton,
                                                         QEvent::MouseButtonRelease);
    }

    bool queued_ = false;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void earlyStartPressFindsAllForms()
    {
        Person person;
        qApp->installEventFilter(&person);
        int argc = 1;
        char name[] = "anketa-test";
        char* argv[] = {name, nullptr};
        bool allFormsAtIntroduction = false;
        QString questionnaireCaption;
        {
            ui::Application application(argc, argv);
            ModalHelper modals;
            modals.Then(QStringLiteral("ОК"), [&](QWidget*) { allFormsAtIntroduction = AllForms(); })
                .ThenClose([&](QWidget* window) { questionnaireCaption = window->windowTitle(); });
            CreateForms(application, StartForm::ShownFirst);
            QVERIFY2(!AllForms(), "the forms behind the start form were made before the start form took input");
            QTRY_VERIFY(modals.AllAnswered());
            QCOMPARE(person.presses, 1);
            QVERIFY2(!person.allFormsAtPress, "the press waited for the forms instead of being handled at once");
            QVERIFY2(allFormsAtIntroduction, "the introduction opened before every form existed");
            QCOMPARE(modals.Seen().size(), std::size_t{2});
            QCOMPARE(modals.Seen()[0].caption, QStringLiteral("Введение"));
            QCOMPARE(questionnaireCaption, QStringLiteral("Социальный опыт 6кл Обучающийся"));
            QCOMPARE(ResultLines->at(3), std::u16string(u"7"));
            QCOMPARE(modals.Unexpected(), 0);
            Widget(*Form1)->hide();
        }
        qApp->removeEventFilter(&person);
        Form1 = nullptr;
        AnswersForm = nullptr;
        OtvetForm = nullptr;
        InfoForm = nullptr;
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
