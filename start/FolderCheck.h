// What the program checks of its working folder when it starts, before the first respondent begins.
#pragma once

#include "platform/Controls.h"
#include "platform/System.h"

#include <filesystem>
#include <string>
#include <vector>

// The message for a folder that cannot take a result file, or lies in the system's temporary folder; none when the
// folder is fit.
std::u16string FolderWarning(const ui::FolderCheck& check, const std::filesystem::path& folder);

// What became of the temporary files of saves cut short (by a kill or a power cut) found in a folder.
struct CutSaves {
    std::vector<std::filesystem::path> Saved; // the result files made of them
    std::vector<std::u16string> Left;         // the names of those left as they are
};
// Each complete one that passes the result-file check becomes a result file under a free name (the name its save
// was giving it, else one made as saving makes it, never replacing a file); one beside its result file with the
// same bytes (cut after the name was given) is only removed; any other is left.
CutSaves FinishCutSaves(const std::filesystem::path& folder);
// The notice that names the files left, for the organiser; none when no file was left.
std::u16string CutSavesNotice(const CutSaves& cut, const std::filesystem::path& folder);

// Checks the working folder and finishes the cut saves in it; says at once, in message boxes owned by the start
// form, what the person who runs the survey must know.
void CheckWorkingFolder(ui::Form& owner, const std::filesystem::path& folder);
