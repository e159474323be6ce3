/*
 * Gives a test a temporary folder as its current one, then goes back, passes the folder to the
 * shared check and deletes it.
 */
#include "support/Files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace testing {

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives the entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {
// Built on first use; while it is empty it tests false and the destructor skips the check.
std::function<void(const std::filesystem::path&)>& FolderCheck()
{
    static std::function<void(const std::filesystem::path&)> check;
    return check;
}
} // namespace

void TempCurrentFolder::CheckBeforeRemoval(std::function<void(const std::filesystem::path&)> check)
{
    FolderCheck() = std::move(check);
}

TempCurrentFolder::TempCurrentFolder()
{
    previous_ = std::filesystem::current_path();
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("anketa-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

TempCurrentFolder::~TempCurrentFolder()
{
    // Leave the folder first, since Windows will not delete a process's current directory.
    std::filesystem::current_path(previous_);
    if (checked_ && FolderCheck())
        FolderCheck()(path_);
    // Errors go into ec, as a throw here would end the program; without write permission the
    // folder could not be emptied.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

} // namespace testing
