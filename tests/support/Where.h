// Names the questionnaire and record in the log when a check in its scope fails.
#pragma once

#include <QTest>

namespace testing {

class Where {
public:
    Where(int code, int record) : code_(code), record_(record) {}
    ~Where()
    {
        if (QTest::currentTestFailed())
            qWarning("at questionnaire %d, record %d", code_, record_);
    }
    Where(const Where&) = delete;
    Where& operator=(const Where&) = delete;

private:
    int code_;
    int record_;
};

} // namespace testing
