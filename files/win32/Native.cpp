// The file calls and the error texts of Windows.
#include "files/Native.h"

#include "files/AtomicFile.h"

#include <algorithm>
#include <string>
#include <windows.h>

namespace files {

namespace {

constexpr DWORD DiskQuotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack

HANDLE Win(native::Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// Windows has two errors for a name that exists, depending on the call; both become NameTaken, the
// one value callers compare with.
Error Taken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? NameTaken : error; }

} // namespace

Cause CauseOf(Error error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Cause::NoSpace;
    case DiskQuotaExceeded:
        return Cause::OverQuota;
    // A file that another program holds open or locked counts as denied too.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Cause::Denied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Cause::NotFound;
    case ERROR_DIRECTORY:
        return Cause::NotAFolder;
    case ERROR_WRITE_PROTECT:
        return Cause::ReadOnly;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return Cause::Exists;
    case ERROR_FILE_TOO_LARGE:
        return Cause::TooLarge;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
        return Cause::InputOutput;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return Cause::NameTooLong;
    default:
        return Cause::Other;
    }
}

std::u16string SystemReason(Error error)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast and the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 as they are,
    // since no arguments are passed for them.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::u16string text;
    if (length && buffer)
        text.assign(buffer, buffer + length);
    if (buffer)
        LocalFree(buffer);
    // System messages end in a line break, which would split the sentence they are put into.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' '))
        text.pop_back();
    // An error the system has no words for still shows its number.
    if (text.empty()) {
        const std::string number = std::to_string(error);
        text = u"Системная ошибка " + std::u16string(number.begin(), number.end());
    }
    return text;
}

namespace native {

Error CreateNew(const std::filesystem::path& path, Handle& handle)
{
    // Share mode 0 keeps others from opening the file until the handle is closed. CREATE_NEW makes
    // the check for the name and the creation one step, so two programs can't both get it.
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Taken(GetLastError());
    handle = reinterpret_cast<Handle>(file);
    return 0;
}

Error OpenToAppend(const std::filesystem::path& path, Handle& handle, std::uint64_t& size)
{
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file, &length)) {
        // Read before CloseHandle, which may set an error of its own. handle and size are set only
        // on success, so a caller has nothing to close after an error.
        const DWORD error = GetLastError();
        CloseHandle(file);
        return error;
    }
    handle = reinterpret_cast<Handle>(file);
    size = static_cast<std::uint64_t>(length.QuadPart);
    return 0;
}

Error WriteAt(Handle handle, std::uint64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        // The handle was opened without FILE_FLAG_OVERLAPPED, so the call still waits for the
        // write; the structure only carries the position, split in two halves: 0x100000005 becomes
        // Offset 5 and OffsetHigh 1.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // WriteFile counts in 32 bits, so the size is limited before the cast, which would
        // otherwise cut off its high part. 2.5 MiB takes at least three rounds.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(Win(handle), bytes.data(), chunk, &written, &at))
            return GetLastError();
        // Without progress the loop would never end.
        if (written == 0)
            return ERROR_DISK_FULL;
        bytes.remove_prefix(written);
        offset += written;
    }
    return 0;
}

Error Sync(Handle handle) { return FlushFileBuffers(Win(handle)) ? 0 : GetLastError(); }

Error Close(Handle handle) { return CloseHandle(Win(handle)) ? 0 : GetLastError(); }

void Remove(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

// Asks for the attributes of the name itself, so a link counts even when its target is gone.
bool Exists(const std::filesystem::path& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Error Rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace)
{
    // WRITE_THROUGH holds the call back until the move has reached the disk, which matters here
    // because SyncFolder does nothing on Windows.
    if (replace)
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    // A hard link never takes a name that exists in any form. A move without MOVEFILE_REPLACE_EXISTING should
    // not either, but where the folder is a Unix one under Wine, a dangling symbolic link is not seen by it and
    // is replaced. So the move serves only where the file system has no hard links (FAT, some network shares).
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) {
        // Until this call the file has both names, so a stop in between leaves it whole under the
        // target's name. The result is 0 either way, as the target name has been given.
        DeleteFileW(from.c_str());
        return 0;
    }
    // Only these two errors lead on to the move. Any other, a taken name above all, ends here,
    // since the move might replace a dangling link.
    const DWORD error = GetLastError();
    if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED)
        return Taken(error);
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : Taken(GetLastError());
}

void SyncFolder(const std::filesystem::path&) {} // the system keeps a new name with the folder's file

std::vector<std::filesystem::path> TemporaryFolders()
{
    // GetTempPath reads TMP before TEMP; Explorer unpacks an archive it opens into TEMP.
    std::vector<std::filesystem::path> folders;
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // When the buffer is too small the result is the size needed, which is above MAX_PATH, and the
    // buffer holds no path.
    if (length > 0 && length <= MAX_PATH)
        folders.emplace_back(std::wstring(buffer, length));
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
        // Asked without a buffer, the call returns the size with the closing null, or 0 for a
        // variable that is not set.
        const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
        if (needed == 0)
            continue;
        std::wstring value(needed, L'\0');
        const DWORD got = GetEnvironmentVariableW(name, value.data(), needed);
        // On success the length comes without the closing null and so is below needed. A value
        // that grew between the two calls gives a larger number and is passed over, as is an empty
        // one, which gives 0.
        if (got > 0 && got < needed) {
            value.resize(got);
            folders.emplace_back(value);
        }
    }
    return folders;
}

std::filesystem::path ComparablePath(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::wstring path = std::filesystem::absolute(folder, ec).lexically_normal().wstring();
    // A temporary folder is often named in short names (C:\Users\ADMINI~1\...).
    const DWORD needed = GetLongPathNameW(path.c_str(), nullptr, 0);
    // The call fails for a path that does not exist; the absolute form is then kept as it is.
    if (needed > 0) {
        std::wstring longer(needed, L'\0');
        const DWORD got = GetLongPathNameW(path.c_str(), longer.data(), needed);
        if (got > 0 && got < needed) {
            longer.resize(got);
            path = longer;
        }
    }
    // UnderTemporaryFolder compares the parts of two paths exactly, while Windows names ignore
    // case.
    if (!path.empty())
        CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    std::filesystem::path comparable(path);
    if (comparable.has_relative_path() && !comparable.has_filename())
        comparable = comparable.parent_path();
    return comparable;
}

bool SyncFileSystem(const std::filesystem::path&) { return false; } // a volume's flush needs an administrator

} // namespace native

} // namespace files
