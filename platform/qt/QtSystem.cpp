/*
 * Reads the system's local clock once, so that date and time belong to the same moment, and writes
 * dates in the short form of the system's locale.
 */
#include "platform/System.h"

#include <QDateTime>
#include <QLocale>

namespace ui {

DateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

std::u16string ShortDateText(const DateTime& moment)
{
    return QLocale::system()
        .toString(QDate(moment.Year, moment.Month, moment.Day), QLocale::ShortFormat)
        .toStdU16String();
}

} // namespace ui
