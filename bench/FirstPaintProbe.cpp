// Linked into a program beside its own main(): as soon as the application object exists it watches for the
// first paint of a top-level window, and once that paint has been drawn and flushed it writes "painted" to
// standard output. With ANKETA_BENCH_CLICK=X,Y it then queues a person's click at that point of the window, as
// the window system would deliver one, and writes "answered" once another window has come up and been drawn
// (the list of the drop-down box clicked). The program itself runs on unchanged.
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

void Say(const char* line)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%s\n", line);
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, text, static_cast<std::size_t>(length));
}

class FirstPaintProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!window_ && widget->isWindow()) {
            window_ = widget;
            // The window's children are painted and the window is flushed within the same event; the
            // timer fires right after it.
            QTimer::singleShot(0, [this] {
                Say("painted");
                if (!Click())
                    QCoreApplication::instance()->removeEventFilter(this);
            });
        } else if (clicked_ && window_ && widget->window() != window_.data()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, [] { Say("answered"); });
        }
        return false;
    }

private:
    bool Click()
    {
        int x = 0, y = 0;
        const char* at = std::getenv("ANKETA_BENCH_CLICK");
        if (!at || std::sscanf(at, "%d,%d", &x, &y) != 2 || !window_)
            return false;
        QWidget* target = window_->childAt(x, y);
        if (!target)
            target = window_;
        const QPointF local = target->mapFrom(window_.data(), QPointF(x, y));
        const QPointF global = target->mapToGlobal(local);
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
        clicked_ = true;
        return true;
    }

    QPointer<QWidget> window_;
    bool clicked_ = false;
};

void InstallProbe() { QCoreApplication::instance()->installEventFilter(new FirstPaintProbe); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
