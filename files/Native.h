// The system's calls behind AtomicFile, one implementation per system; for the library's own units.
#pragma once

#include "files/Errors.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace files::native {

using Handle = std::intptr_t;

// Creates a new file for writing; NameTaken where the name exists in any form.
Error CreateNew(const std::filesystem::path& path, Handle& handle);
// Opens an existing file for writing at its end, which is size.
Error OpenToAppend(const std::filesystem::path& path, Handle& handle, std::uint64_t& size);
// Writes all the bytes from offset on.
Error WriteAt(Handle handle, std::uint64_t offset, std::string_view bytes);
Error Sync(Handle handle);
Error Close(Handle handle);
void Remove(const std::filesystem::path& path);
// Whether the name exists in any form: a file, a folder, a link, dangling or not (where the system shows it).
bool Exists(const std::filesystem::path& path);
// Gives the file from its name to; without replace, NameTaken where to exists in any form, a dangling link
// included, and nothing changes then.
Error Rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);
// The folder's own record on the disk, where the system keeps one apart (a failure loses no data: ignored).
void SyncFolder(const std::filesystem::path& folder);
// Every written byte of the file system that holds folder on the disk; false where that takes a sync per file.
bool SyncFileSystem(const std::filesystem::path& folder);

// The system's temporary folders, as the environment names them.
std::vector<std::filesystem::path> TemporaryFolders();
// A folder's path in a form that compares equal for the same folder: absolute, its links resolved as far as it
// exists, without a trailing separator (and on Windows in long names and one letter case).
std::filesystem::path ComparablePath(const std::filesystem::path& folder);

} // namespace files::native
