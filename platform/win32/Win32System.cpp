// The clock, the user's date format and writing a new file without ever replacing one, on Windows.
#include "platform/System.h"

#include "platform/win32/Text.h"

#include <algorithm>
#include <random>

namespace ui {

namespace {

// Takes the code as an argument, so a caller reads GetLastError before any later call can replace
// it.
WriteResult Failure(DWORD error) { return {WriteStatus::Failed, SystemReason(error)}; }

// Windows reports a taken name with either code, depending on the call: CREATE_NEW gives
// ERROR_FILE_EXISTS, a move usually ERROR_ALREADY_EXISTS.
bool NameTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

} // namespace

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
    // The length counts the terminating null: 0 is a failure, 1 an empty text, and 11 means the
    // ten characters of 31.12.2024.
    if (length <= 1)
        return {};
    return std::u16string(buffer, buffer + length - 1);
}

WriteResult WriteNewFile(const std::filesystem::path& path, const std::string& bytes)
{
    const std::wstring target = path.wstring();
    // This early test only saves work; the move at the end decides, since the name can be taken
    // while the bytes are written.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return {WriteStatus::NameTaken, {}};

    // The temporary file sits beside the target, under a name no result file has.
    std::random_device random;
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Only a taken temporary name is worth another random number. Other errors, such as a missing
    // folder, would repeat, so they return at once.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target + L".part" + std::to_wstring(random() % 1000000);
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (!NameTaken(error))
                return Failure(error);
        }
    }
    if (file == INVALID_HANDLE_VALUE)
        return Failure(ERROR_FILE_EXISTS);

    DWORD error = 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // At most 1 MiB goes per call, so the cast to DWORD loses nothing: 2,500,000 bytes go as
        // 1,048,576, 1,048,576 and 402,848.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
            error = GetLastError();
            break;
        }
        // A write that succeeds with no bytes would otherwise repeat this loop forever.
        if (written == 0) {
            error = ERROR_DISK_FULL;
            break;
        }
        done += written;
    }
    // The order is flush, close, move: the file was opened without sharing, so it cannot be
    // renamed while the handle is open. The first error is kept.
    if (!error && !FlushFileBuffers(file))
        error = GetLastError();
    if (!CloseHandle(file) && !error)
        error = GetLastError();
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the name has been taken meanwhile.
    if (!error && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error) {
        DeleteFileW(temp.c_str());
        if (NameTaken(error))
            return {WriteStatus::NameTaken, {}};
        return Failure(error);
    }
    return {WriteStatus::Written, {}};
}

} // namespace ui
