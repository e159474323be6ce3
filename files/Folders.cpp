#include "files/Folders.h"

#include "files/AtomicFile.h"
#include "files/Native.h"
#include "files/Text.h"

#include <algorithm>

namespace files {

namespace fs = std::filesystem;

Error ProbeFolder(const fs::path& folder)
{
    AtomicFile probe; // removes its temporary file on the way out unless it took its name
    if (const Error error = probe.Create(folder / "folder-check", AtomicFile::Temporary::Hidden))
        return error;
    if (const Error error = probe.Write("folder check\r\n"))
        return error;
    const fs::path named = folder / PathFromUtf8(PathUtf8(probe.TemporaryPath().filename()) + "-named");
    if (const Error error = probe.Commit(named, false))
        return error;
    native::Remove(named);
    return 0;
}

bool UnderTemporaryFolder(const fs::path& folder)
{
    const fs::path place = native::ComparablePath(folder);
    for (const fs::path& temporary : native::TemporaryFolders()) {
        const fs::path root = native::ComparablePath(temporary);
        if (root.empty() || root == root.root_path())
            continue; // a temporary folder set to a drive's root would take in everything
        if (std::mismatch(root.begin(), root.end(), place.begin(), place.end()).first == root.end())
            return true;
    }
    return false;
}

} // namespace files
