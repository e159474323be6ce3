// The application object: the toolkit, showing the main form and the message loop.
#include "platform/qt/Native.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWindow>

namespace ui {

Application::Application(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) {
        new QApplication(argc, argv);
        ownsToolkit_ = true;
    }
    QApplication::setQuitOnLastWindowClosed(false);
}
Application::~Application()
{
    forms_.clear();
    if (ownsToolkit_)
        delete QCoreApplication::instance();
}
void Application::ShowMainForm()
{
    if (forms_.empty())
        return;
    forms_.front()->Show();
    QWidget* window = forms_.front()->native().widget;
    // The window system exposes the window before it is painted. Meanwhile nothing but a person's input is
    // handled; the timer only wakes the wait when no event comes.
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer deadline(1000);
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}
int Application::Run()
{
    if (forms_.empty())
        return 0;
    forms_.front()->Show();
    return QApplication::exec();
}

} // namespace ui
