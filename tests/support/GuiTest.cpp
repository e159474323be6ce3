/*
 * After a test, hides the windows it left open and fails it with their names.
 */
#include "support/GuiTest.h"

#include "support/Widgets.h"

#include <QApplication>
#include <QTest>

namespace testing {

void GuiTest::cleanup()
{
    const QWidget* modal = QApplication::activeModalWidget();
    const QString modalName =
        modal ? modal->objectName() + QStringLiteral(" \"") + modal->windowTitle() + u'"' : QString();
    // Hiding comes before the check, since QVERIFY2 returns from the function when it fails.
    const QStringList visible = HideVisibleWindows();
    QVERIFY2(visible.isEmpty() && !modal,
             qPrintable(QStringLiteral("left open: ") + visible.join(QStringLiteral(", ")) +
                        (modal ? QStringLiteral("; modal: ") + modalName : QString())));
}

} // namespace testing
