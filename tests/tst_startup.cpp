// The program's own start: the start form is shown as soon as it exists, and the other three forms are created
// behind it. What a person does meanwhile waits in the window system's queue and reaches the start form only once
// all four forms exist, so that a click on the start button never finds a form missing.
#include "start/Program.h"
#include "support/Program.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

using testing::Widget;

namespace {

// As soon as the start form is being shown, queues a person's click on its start button as the window system
// delivers one; then notes whether every form existed when the click reached the form, and lets it go no further.
class Person : public QObject {
public:
    bool arrived = false;
    bool allFormsThen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!queued_ && e->type() == QEvent::Show && Form1 && watched == Widget(*Form1)) {
            queued_ = true;
            Queue();
        }
        if (e->type() == QEvent::MouseButtonPress && Form1 && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == Widget(*Form1)) {
            if (!arrived)
                allFormsThen = AnswersForm && OtvetForm && InfoForm;
            arrived = true;
            return true;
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
    void clickWaitsForAllForms()
    {
        Person person;
        qApp->installEventFilter(&person);
        int argc = 1;
        char name[] = "anketa-test";
        char* argv[] = {name, nullptr};
        {
            ui::Application application(argc, argv);
            CreateForms(application, StartForm::ShownFirst);
            QTRY_VERIFY(person.arrived);
            QVERIFY2(person.allFormsThen, "the click reached the start form before every form existed");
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
