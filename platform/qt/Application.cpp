// The application object: the toolkit, showing the main form and the message loop.
#include "platform/qt/Native.h"

#include "platform/qt/Forms.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <deque>

namespace ui {

namespace {
QPointer<QWidget> backdropWidget;

// Each step runs whole, from a timer of its own that fires once the events already queued have been handled.
std::deque<std::function<void()>> idleSteps;
bool stepArmed = false;

void RunFirstIdleStep()
{
    std::function<void()> step = std::move(idleSteps.front());
    idleSteps.pop_front();
    step();
}

void ArmIdleStep();

void RunNextIdleStep()
{
    stepArmed = false;
    if (!idleSteps.empty())
        RunFirstIdleStep();
    ArmIdleStep();
}

void ArmIdleStep()
{
    if (idleSteps.empty() || stepArmed)
        return;
    stepArmed = true;
    QTimer::singleShot(0, QCoreApplication::instance(), RunNextIdleStep);
}

} // namespace

QWidget* BackdropWidget() { return backdropWidget.data(); }

struct Application::Backdrop {
    QWidget window{nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus};
};

void Application::ShowBackdrop(Color color)
{
    if (!backdrop_)
        backdrop_ = std::make_unique<Backdrop>();
    QWidget& w = backdrop_->window;
    w.setObjectName(QStringLiteral("Backdrop"));
    QPalette palette = w.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(color));
    w.setPalette(palette);
    w.setAutoFillBackground(true);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w.setGeometry(screen->geometry());
    w.setAttribute(Qt::WA_ShowWithoutActivating);
    w.setWindowState(Qt::WindowFullScreen); // showFullScreen() would activate it
    w.show();
    backdropWidget = &w;
    // Forms already on the screen come back over it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<FormWindow*>(top); form && form->isVisible() && form->windowHandle()) {
            form->windowHandle()->setTransientParent(w.windowHandle());
            form->raise();
        }
}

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
    FinishIdleSteps();
    forms_.clear();
    backdrop_.reset();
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
void Application::WhenIdle(std::function<void()> step)
{
    idleSteps.push_back(std::move(step));
    ArmIdleStep();
}
void Application::FinishIdleSteps()
{
    while (!idleSteps.empty())
        RunFirstIdleStep();
}

} // namespace ui
