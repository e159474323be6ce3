// Linked into a program beside its own main(): as soon as the application object exists it watches for the
// first paint of a top-level window, and once that paint has been drawn and flushed it writes one line to
// standard output. The program itself runs on unchanged.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

class FirstPaintProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The window's children are painted and the window is flushed within the same event; the
            // timer fires right after it.
            QTimer::singleShot(0, [] {
                const char line[] = "painted\n";
                [[maybe_unused]] const auto written = write(STDOUT_FILENO, line, sizeof line - 1);
            });
        }
        return false;
    }
};

void InstallProbe() { QCoreApplication::instance()->installEventFilter(new FirstPaintProbe); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
