// The timer and the watch on a person's input: a Qt timer, and an event filter of the application.
#include "platform/Events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace ui {

struct Timer::Native {
    QTimer timer;
};

Timer::Timer() : native_(std::make_unique<Native>())
{
    // A Qt timer does not fire while its own handler runs: the handler runs from the event loop instead, so that
    // a modal form it shows does not stop the timer.
    QObject::connect(&native_->timer, &QTimer::timeout, &native_->timer, [this] {
        QMetaObject::invokeMethod(
            &native_->timer,
            [this] {
                if (OnTimer && native_->timer.isActive())
                    OnTimer();
            },
            Qt::QueuedConnection);
    });
}
Timer::~Timer() = default;

void Timer::Start(int intervalMilliseconds) { native_->timer.start(intervalMilliseconds); }
void Timer::Stop() { native_->timer.stop(); }
bool Timer::Active() const { return native_->timer.isActive(); }

namespace {

class InputWatch : public QObject {
public:
    explicit InputWatch(std::function<bool(Input)> watch) : watch_(std::move(watch)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!watched->isWidgetType() && !watched->isWindowType())
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return watch_(Input::KeyPress);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return watch_(Input::ButtonPress);
        case QEvent::MouseButtonRelease:
            return watch_(Input::ButtonRelease);
        case QEvent::Wheel:
            return watch_(Input::Wheel);
        case QEvent::MouseMove:
            return watch_(Input::Motion);
        default:
            return false;
        }
    }

private:
    std::function<bool(Input)> watch_;
};

QPointer<InputWatch> installed;

} // namespace

void SetInputWatch(std::function<bool(Input)> watch)
{
    delete installed.data();
    if (!watch || !QCoreApplication::instance())
        return;
    installed = new InputWatch(std::move(watch));
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

} // namespace ui
