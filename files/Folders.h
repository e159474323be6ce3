// What a program learns of a folder before it writes there.
#pragma once

#include "files/Errors.h"

#include <filesystem>

namespace files {

// Whether a file can be written in the folder as WriteNewFile writes one: a probe is written under a temporary
// name, synced, given a name of its own and removed. Nothing of it stays, whatever step fails; the error is that
// step's.
[[nodiscard]] Error ProbeFolder(const std::filesystem::path& folder);

// Whether the folder is the system's temporary folder or lies beneath it (Windows: TMP or TEMP; elsewhere TMPDIR,
// or /tmp without it), where a program opened from an archive runs and what it writes is soon removed.
bool UnderTemporaryFolder(const std::filesystem::path& folder);

} // namespace files
