// The clock and the user's date format, on Windows.
#include "platform/System.h"

#include "platform/win32/Text.h"

namespace ui {

DateTime Now()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

std::u16string ShortDateText(const DateTime& moment)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(moment.Year);
    t.wMonth = static_cast<WORD>(moment.Month);
    t.wDay = static_cast<WORD>(moment.Day);
    wchar_t buffer[128];
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, buffer, 128, nullptr);
    if (length <= 1)
        return {};
    return std::u16string(buffer, buffer + length - 1);
}

} // namespace ui
