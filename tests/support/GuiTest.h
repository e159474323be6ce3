// The fixture base of every test program that shows windows.
#pragma once

#include <QObject>

namespace testing {

// Each test must leave no window open, modal or not: cleanup() fails the test for any window still shown and
// hides it, so that the next test starts clean. A test program with a cleanup() of its own calls this one last.
class GuiTest : public QObject {
    Q_OBJECT

protected slots:
    void cleanup();
};

} // namespace testing
