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

// The command line split as the C runtime splits it for a program's arguments: blanks separate them, quotes group
// blanks into one, a doubled quote inside quotes is a quote, and backslashes are literal unless they stand before a
// quote (2n of them make n and the quote groups, 2n + 1 make n and a literal quote). The program's name, the first,
// ends at the first blank outside quotes, with no backslash rule.
std::vector<std::u16string> CommandLineArguments(int, char**)
{
    const wchar_t* line = GetCommandLineW();
    std::vector<std::u16string> arguments;
    const wchar_t* p = line;
    for (bool quoted = false; *p && (quoted || (*p != L' ' && *p != L'\t')); ++p)
        if (*p == L'"')
            quoted = !quoted;
    while (true) {
        while (*p == L' ' || *p == L'\t')
            ++p;
        if (!*p)
            break;
        std::u16string argument;
        bool quoted = false;
        while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
            std::size_t slashes = 0;
            while (*p == L'\\') {
                ++slashes;
                ++p;
            }
            if (*p == L'"') {
                argument.append(slashes / 2, u'\\');
                if (slashes % 2) {
                    argument += u'"';
                } else if (quoted && p[1] == L'"') {
                    argument += u'"';
                    ++p;
                } else {
                    quoted = !quoted;
                }
                ++p;
            } else {
                argument.append(slashes, u'\\');
                if (*p && (quoted || (*p != L' ' && *p != L'\t')))
                    argument += static_cast<char16_t>(*p++);
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::u16string ShortDateText(const DateTime& moment)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(moment.Year);
    t.wMonth = static_cast<WORD>(moment.Month);
    t.wDay = static_cast<WORD>(moment.Day);
    wchar_t buffer[128];
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, buffer, 128, nullptr);
    // The length counts the terminating null: 0 is a failure, 1 an empty text, and 11 means the
    // ten characters of 31.12.2024.
    if (length <= 1)
        return {};
    return std::u16string(buffer, buffer + length - 1);
}

} // namespace ui
