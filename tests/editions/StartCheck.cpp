// A Qt plugin that the start-up test of an edition loads into the delivered program (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=anketa-start-check; see RunEdition.cmake). It waits until the program shows its first
// window, prints what that window shows, and closes it as its close box does. The program itself knows nothing
// of it.
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

class StartCheck : public QObject {
public:
    StartCheck()
    {
        poll_.setInterval(20);
        connect(&poll_, &QTimer::timeout, this, &StartCheck::Poll);
        poll_.start();
        giveUp_.setSingleShot(true);
        connect(&giveUp_, &QTimer::timeout, this, [] {
            Print(QStringLiteral("no window shown"));
            QCoreApplication::exit(3);
        });
        giveUp_.start(30000);
    }

private:
    static void Print(const QString& line)
    {
        std::fputs((line + u'\n').toUtf8().constData(), stdout);
        std::fflush(stdout);
    }

    void Poll()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
                continue;
            poll_.stop();
            giveUp_.stop();
            Print(QStringLiteral("shown: %1 \"%2\"").arg(window->objectName(), window->windowTitle()));
            for (const QComboBox* box : window->findChildren<QComboBox*>())
                Print(QStringLiteral("%1: %2, %3, %4")
                          .arg(box->objectName())
                          .arg(box->currentIndex())
                          .arg(box->isEnabled() ? QStringLiteral("open") : QStringLiteral("locked"))
                          .arg(box->currentText()));
            window->windowHandle()->close();
            return;
        }
    }

    QTimer poll_;
    QTimer giveUp_;
};

class StartCheckPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "StartCheck.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        return key.compare(QStringLiteral("anketa-start-check"), Qt::CaseInsensitive) == 0 ? new StartCheck : nullptr;
    }
};

#include "StartCheck.moc"
