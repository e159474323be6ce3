// The program's forms on small and high-resolution screens: each lies wholly inside its screen's work area, laid
// out no smaller than at 96 dots per inch and in its own proportions, with every check box's mark inside its box.
// Each screen is a run of this program of its own, on Qt's offscreen platform with the screen set by its
// configuration file (or by QT_SCALE_FACTOR), since a program's screens are fixed when it starts.
#include "support/Program.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The three forms a respondent sees, as designed (client areas in the layer's pixels).
struct Designed {
    const char* Name;
    int Width;
    int Height;
};
constexpr Designed Forms[] = {{"Form1", 481, 354}, {"InfoForm", 582, 499}, {"AnswersForm", 619, 662}};

// The bounds of the dark pixels of an image (a box's border and mark), or an empty rectangle.
QRect DarkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// In the run for one screen: shows each form as the program shows it and prints where it is and what it shows.
int Probe(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::CreateProgram();
    AnketaCode = 18;
    ResultLines = std::make_unique<std::vector<std::u16string>>();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    std::printf("area %d %d %d %d %g\n", area.x(), area.y(), area.width(), area.height(), screen->devicePixelRatio());
    for (ui::Form* form : std::initializer_list<ui::Form*>{Form1, InfoForm, AnswersForm}) {
        form->Show();
        QWidget* w = form->native().widget;
        QCoreApplication::processEvents();
        const QRect frame = w->frameGeometry();
        std::printf("form %s %d %d %d %d %d %d\n", qPrintable(w->objectName()), frame.x(), frame.y(), frame.width(),
                    frame.height(), w->width(), w->height());
        for (QCheckBox* box : w->findChildren<QCheckBox*>()) {
            if (!box->isVisible())
                continue;
            box->clearFocus();               // the focus ring is drawn around the box
            const QSignalBlocker quiet(box); // a tick from code, which opens no free-text dialog
            box->setChecked(true);
            const QImage image = box->grab().toImage();
            const QRect mark = DarkBounds(image);
            std::printf("box %s %d %d %d %d %d %d\n", qPrintable(box->objectName()), image.width(), image.height(),
                        mark.x(), mark.y(), mark.width(), mark.height());
        }
        form->SetVisible(false);
    }
    testing::DestroyProgram();
    return 0;
}

} // namespace

class FitTest : public QObject {
    Q_OBJECT

private slots:
    void formsInsideWorkArea_data();
    void formsInsideWorkArea();
};

void FitTest::formsInsideWorkArea_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");        // of the desktop, as the screen tells Qt
    QTest::addColumn<QString>("factor"); // QT_SCALE_FACTOR, or none
    for (const QSize& size : {QSize(1366, 768), QSize(1280, 720)})
        for (int dpi : {96, 120, 144, 192})
            QTest::addRow("%dx%d at %d dpi", size.width(), size.height(), dpi)
                << size.width() << size.height() << dpi << QString();
    for (const char* factor : {"1.25", "1.5", "2"})
        QTest::addRow("1366x768, QT_SCALE_FACTOR %s", factor) << 1366 << 768 << 96 << QString::fromLatin1(factor);
    QTest::newRow("1920x1080 at 192 dpi") << 1920 << 1080 << 192 << QString();
    QTest::newRow("800x600 at 96 dpi") << 800 << 600 << 96 << QString();
}

void FitTest::formsInsideWorkArea()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dpi);
    QFETCH(QString, factor);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QJsonObject screen{{"name", "screen"},    {"x", 0},           {"y", 0},
                       {"width", width},      {"height", height}, {"logicalDpi", dpi},
                       {"logicalBaseDpi", 96}};
    file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}, {"windowFrameMargins", true}}).toJson());
    file.close();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!factor.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
    probe.setProcessEnvironment(env);
    probe.setWorkingDirectory(dir.path());
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), QStringLiteral("-platform"),
                                                          QStringLiteral("offscreen:configfile=") + config});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty() && lines.first().startsWith(QStringLiteral("area ")),
             qPrintable(QString::fromUtf8(probe.readAllStandardError())));
    const QStringList a = lines.first().split(u' ');
    const QRect area(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt());
    const double ratio = a[5].toDouble();
    QVERIFY2(ratio >= dpi / 96.0 - 0.01, qPrintable(lines.first())); // the screen is the one asked for

    int forms = 0, boxes = 0;
    for (const QString& line : lines) {
        const QStringList w = line.split(u' ');
        if (w[0] == QStringLiteral("form")) {
            ++forms;
            const Designed* designed = nullptr;
            for (const Designed& d : Forms)
                if (w[1] == QLatin1String(d.Name))
                    designed = &d;
            QVERIFY2(designed, qPrintable(line));
            const QRect frame(w[2].toInt(), w[3].toInt(), w[4].toInt(), w[5].toInt());
            const int clientWidth = w[6].toInt(), clientHeight = w[7].toInt();
            const QString where = line + QStringLiteral(" in ") + lines.first();
            // Not smaller on the screen than at 96 dots per inch, not larger than the screen's resolution asks.
            QVERIFY2(clientWidth * ratio >= designed->Width - 1 && clientHeight * ratio >= designed->Height - 1,
                     qPrintable(where));
            QVERIFY2(clientWidth <= designed->Width && clientHeight <= designed->Height, qPrintable(where));
            // In proportion.
            QVERIFY2(qAbs(double(clientWidth) / clientHeight - double(designed->Width) / designed->Height) < 0.01,
                     qPrintable(where));
            // Inside the area where the form fits it at 96 dots per inch; where it does not, on that axis from the
            // area's top or left edge, so that the caption and the first controls stay on the screen.
            const bool widthFits = designed->Width / ratio + (frame.width() - clientWidth) <= area.width() + 1;
            const bool heightFits = designed->Height / ratio + (frame.height() - clientHeight) <= area.height() + 1;
            QVERIFY2(widthFits ? frame.left() >= area.left() && frame.right() <= area.right()
                               : frame.left() == area.left(),
                     qPrintable(where));
            QVERIFY2(heightFits ? frame.top() >= area.top() && frame.bottom() <= area.bottom()
                                : frame.top() == area.top(),
                     qPrintable(where));
            // As large as fits: at the screen's own resolution, or filling the area's width or height.
            QVERIFY2(clientWidth == designed->Width || !widthFits || !heightFits || frame.width() >= area.width() - 2 ||
                         frame.height() >= area.height() - 2,
                     qPrintable(where));
        } else if (w[0] == QStringLiteral("box")) {
            ++boxes;
            const QSize image(w[2].toInt(), w[3].toInt());
            const QRect mark(w[4].toInt(), w[5].toInt(), w[6].toInt(), w[7].toInt());
            // The box is drawn whole inside its control: a square that reaches neither the right nor the bottom edge.
            QVERIFY2(!mark.isEmpty() && mark.right() < image.width() - 1 && mark.bottom() < image.height() - 1 &&
                         qAbs(mark.width() - mark.height()) <= 1,
                     qPrintable(line + QStringLiteral(" in ") + lines.first()));
        }
    }
    QCOMPARE(forms, 3);
    QVERIFY(boxes > 0);
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--probe") == 0)
        return Probe(argc, argv);
    QApplication app(argc, argv);
    FitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fit.moc"
