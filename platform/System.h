// The clock, the user's date format and writing a new file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ui {

struct DateTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// The local date and time.
DateTime Now();
// The date in the user's short date format.
std::u16string ShortDateText(const DateTime& moment);

enum class WriteStatus { Written, NameTaken, Failed };
struct WriteResult {
    WriteStatus Status = WriteStatus::Failed;
    // The system's reason when Failed, in the user's language where the system has it, as a sentence with its
    // final full stop.
    std::u16string Reason;
};

// Writes the bytes to a file of the given name that must not exist yet. The data goes to a temporary
// file in the same folder first, is flushed to the disk and only then takes its name, so that a
// partial file never stands under that name and an existing file is never replaced; then the folder is
// flushed too, so that the name outlasts a power cut. On any failure the temporary file is removed.
WriteResult WriteNewFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace ui
