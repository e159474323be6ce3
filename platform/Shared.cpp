// What the form layer does the same way on every backend.
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/System.h"

#include "files/AtomicFile.h"
#include "files/Folders.h"

namespace ui {

// Converts a memo's text to lines and back through the backend's Text and SetText, keeps
// program-wide settings in statics, and turns results from the files layer into the form layer's
// own types. Lines splits at each line feed, and SetLines joins with them. Text "a\n" therefore
// gives two lines, "a" and an empty one.
StringList Memo::Lines() const
{
    const String text = Text();
    StringList lines;
    if (text.empty())
        return lines;
    String line;
    for (char16_t c : text) {
        if (c == u'\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

// A single empty line joins to an empty text, which Lines then reports as no lines.
void Memo::SetLines(const StringList& lines)
{
    String text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += u'\n';
        text += lines[i];
    }
    SetText(text);
}

void Memo::SetMaxLength(std::size_t length) { maxLength_ = length; }
std::size_t Memo::MaxLength() const { return maxLength_; }

static bool closeBoxesEnabled = true;
void SetCloseBoxesEnabled(bool enabled) { closeBoxesEnabled = enabled; }
bool CloseBoxesEnabled() { return closeBoxesEnabled; }

// Built on first use, so a title can be set even during static initialisation.
static String& TitleStore()
{
    static String title;
    return title;
}

void SetApplicationTitle(const String& title) { TitleStore() = title; }
const String& ApplicationTitle() { return TitleStore(); }

WriteResult WriteNewFile(const std::filesystem::path& path, const std::string& bytes)
{
    const files::Error error = files::WriteNewFile(path, bytes);
    if (!error)
        return {WriteStatus::Written, {}};
    // A taken name has its own status and carries no reason text.
    if (error == files::NameTaken)
        return {WriteStatus::NameTaken, {}};
    return {WriteStatus::Failed, files::AsSentence(files::SystemReason(error))};
}

FolderCheck CheckFolder(const std::filesystem::path& folder)
{
    FolderCheck check;
    check.Temporary = files::UnderTemporaryFolder(folder);
    // An error tests true only on failure; otherwise TakesFiles keeps its default of true.
    if (const files::Error error = files::ProbeFolder(folder)) {
        check.TakesFiles = false;
        check.Reason = files::AsSentence(files::SystemReason(error));
    }
    return check;
}

} // namespace ui
