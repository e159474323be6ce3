// The clock, the user's date format, writing a new file and checking a folder for it.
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

// The arguments the program was started with, after its own name, as UTF-16 text (on Windows from the command
// line as the system keeps it, whatever the code page; elsewhere decoded from the locale's encoding).
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);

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

struct FolderCheck {
    bool TakesFiles = true; // a file can be written there as WriteNewFile writes one
    bool Temporary = false; // it is the system's temporary folder or lies beneath it
    std::u16string Reason;  // why it takes no file, as WriteResult's
};
// Writes a probe file in the folder as WriteNewFile writes a file, and removes it; nothing of it stays.
FolderCheck CheckFolder(const std::filesystem::path& folder);

} // namespace ui
