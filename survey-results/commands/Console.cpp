/*
 * Puts UTF-8 text on standard output and standard error and keeps one status line that is redrawn
 * in place on standard error. Out and Err first wipe that line through ClearStatus, so ordinary
 * text starts on an empty line. The length of the status shown is shared, unlocked state, so calls
 * from several threads need ordering by the caller.
 */
#include "survey-results/commands/Console.h"

#include "survey-results/formats/Text.h"

#include <cstdio>

#ifdef _WIN32
#include <conio.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace survey::console {

namespace {

std::size_t statusLength = 0;

#ifdef _WIN32
// Text for a console window goes as UTF-16; redirected output stays UTF-8.
void Write(DWORD which, std::FILE* stream, std::string_view utf8)
{
    HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a real console, so files and pipes fall through to fwrite.
    // The flush keeps earlier buffered text ahead of WriteConsoleW, which bypasses the stream.
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::u16string wide = Utf16(utf8);
        const wchar_t* p = reinterpret_cast<const wchar_t*>(wide.data());
        std::size_t left = wide.size();
        while (left > 0) {
            DWORD written = 0;
            // 20000 units go as 8192, 8192 and 3616; a shorter write just continues from where it
            // stopped.
            const DWORD chunk = static_cast<DWORD>(left < 8192 ? left : 8192);
            if (!::WriteConsoleW(handle, p, chunk, &written, nullptr) || written == 0)
                return;
            p += written;
            left -= written;
        }
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}
#endif

// Standard output, or with `error` standard error.
void WriteTo(bool error, std::string_view utf8)
{
    std::FILE* stream = error ? stderr : stdout;
#ifdef _WIN32
    Write(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, stream, utf8);
#else
    const std::string valid = ValidUtf8(utf8);
    std::fwrite(valid.data(), 1, valid.size(), stream);
#endif
}

} // namespace

std::vector<std::string> Arguments(int argc, char** argv)
{
    std::vector<std::string> args;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    // Windows gives argv in the ANSI code page, which can lose characters of a path, so the UTF-16
    // command line is split instead.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i)
        args.push_back(Utf8(std::u16string(reinterpret_cast<const char16_t*>(wide[i]))));
    if (wide)
        ::LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
#endif
    return args;
}

void Out(std::string_view utf8)
{
    ClearStatus();
    WriteTo(false, utf8);
}

void Err(std::string_view utf8)
{
    ClearStatus();
    std::fflush(stdout);
    WriteTo(true, utf8);
}

bool ErrIsTerminal()
{
#ifdef _WIN32
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
    return ::isatty(2) == 1;
#endif
}

int ErrWidth()
{
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (::ioctl(2, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

// The text must fit on one row, since "\r" returns only to the start of the current one. After 20
// units, a text of 15 gets 5 spaces to cover the old tail.
void Status(std::string_view utf8)
{
    std::fflush(stdout);
    std::string line = "\r";
    line += utf8;
    const std::size_t length = Utf16(utf8).size();
    if (length < statusLength)
        line.append(statusLength - length, ' ');
    WriteTo(true, line);
    statusLength = length;
    std::fflush(stderr);
}

void ClearStatus()
{
    if (statusLength == 0)
        return;
    std::string blank = "\r";
    blank.append(statusLength, ' ');
    blank += '\r';
    WriteTo(true, blank);
    std::fflush(stderr);
    statusLength = 0;
}

bool OwnsWindow()
{
#ifdef _WIN32
    // A count of 1 means no shell shares the console, so the window closes with this process.
    DWORD processes[2];
    return ::GetConsoleProcessList(processes, 2) == 1;
#else
    return false;
#endif
}

void WaitForKey()
{
#ifdef _WIN32
    Out("\nНажмите любую клавишу, чтобы закрыть окно.\n");
    _getch();
#endif
}

} // namespace survey::console
