/*
 * Answers for the local time, the command line and the short form of a date through Qt, handing
 * back plain structures and UTF-16 strings.
 */
#include "platform/System.h"

#include <QDateTime>
#include <QLocale>

namespace ui {

DateTime Now()
{
    // Date and time come from one reading, so midnight cannot fall between them.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

std::vector<std::u16string> CommandLineArguments(int argc, char** argv)
{
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdU16String());
    return arguments;
}

std::u16string ShortDateText(const DateTime& moment)
{
    return QLocale::system()
        .toString(QDate(moment.Year, moment.Month, moment.Day), QLocale::ShortFormat)
        .toStdU16String();
}

} // namespace ui
