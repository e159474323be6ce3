#include "survey-results/commands/Identity.h"

#include "survey-results/commands/Sha256.h"
#include "survey-results/formats/Text.h"

#include <algorithm>

namespace survey {

std::string IdentityName(const std::filesystem::path& path) { return PathText(path.filename()); }

const std::string* FileIdentities::Add(const InputFile& file, std::string_view bytes)
{
    Group& group = bySha_[Sha256Hex(bytes)];
    const std::string name = IdentityName(file.Path);
    if (group.Files.empty())
        group.First = added_;
    ++added_;
    for (const Entry& entry : group.Files)
        if (entry.Name == name)
            return &entry.Shown;
    group.Named = group.Named || !group.Files.empty();
    group.Files.push_back({name, file.Shown});
    return nullptr;
}

std::vector<SameBytesGroup> FileIdentities::SameContentGroups() const
{
    std::vector<std::pair<std::size_t, SameBytesGroup>> ordered;
    for (const auto& [sha, group] : bySha_) {
        if (!group.Named)
            continue;
        SameBytesGroup same{sha, {}};
        for (const Entry& entry : group.Files)
            same.Files.push_back(entry.Shown);
        ordered.emplace_back(group.First, std::move(same));
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SameBytesGroup> groups;
    for (auto& [first, same] : ordered)
        groups.push_back(std::move(same));
    return groups;
}

std::size_t FileIdentities::SameContentFiles() const
{
    std::size_t n = 0;
    for (const auto& [sha, group] : bySha_)
        if (group.Named)
            n += group.Files.size();
    return n;
}

} // namespace survey
