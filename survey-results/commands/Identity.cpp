#include "survey-results/commands/Identity.h"

#include "survey-results/commands/Sha256.h"
#include "survey-results/formats/Text.h"

#include <algorithm>
#include <string>

namespace survey {

std::string IdentityName(const std::filesystem::path& path) { return PathText(path.filename()); }

void FileIdentities::Reserve(std::size_t files)
{
    entries_.reserve(files);
    while (slots_.size() < 2 * files)
        Grow();
}

std::uint32_t& FileIdentities::Slot(const std::array<unsigned char, 32>& sha)
{
    // The digest's first bytes are as good as any hash of it.
    std::size_t at = 0;
    for (std::size_t i = 0; i < sizeof at; ++i)
        at = at << 8 | sha[i];
    const std::size_t mask = slots_.size() - 1;
    for (at &= mask;; at = (at + 1) & mask) {
        std::uint32_t& slot = slots_[at];
        if (slot == None || entries_[slot].Sha == sha)
            return slot;
    }
}

void FileIdentities::Grow()
{
    slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), None);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Only the first entry of each SHA is in the slots; the rest follow it by Next.
        std::uint32_t& slot = Slot(entries_[i].Sha);
        if (slot == None)
            slot = static_cast<std::uint32_t>(i);
    }
}

const InputFile* FileIdentities::Add(const InputFile& file, std::string_view bytes)
{
    if (2 * (distinct_ + 1) > slots_.size())
        Grow();
    const std::array<unsigned char, 32> sha = Sha256Of(bytes);
    std::uint32_t& first = Slot(sha);
    const auto added = static_cast<std::uint32_t>(entries_.size());
    if (first == None) {
        first = added;
        ++distinct_;
    } else {
        const std::string name = file.Name();
        std::uint32_t last = first;
        for (std::uint32_t i = first; i != None; i = entries_[i].Next) {
            if (entries_[i].File->Name() == name)
                return entries_[i].File;
            last = i;
        }
        entries_[last].Next = added;
    }
    entries_.push_back({sha, None, &file});
    return nullptr;
}

std::vector<SameBytesGroup> FileIdentities::SameContentGroups() const
{
    // An entry that no other one names as its Next is the first of its bytes; the entries are in the order added.
    std::vector<bool> follows(entries_.size());
    for (const Entry& entry : entries_)
        if (entry.Next != None)
            follows[entry.Next] = true;
    std::vector<SameBytesGroup> groups;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (follows[i] || entries_[i].Next == None)
            continue;
        SameBytesGroup same{Sha256::Hex(entries_[i].Sha), {}};
        for (std::uint32_t k = static_cast<std::uint32_t>(i); k != None; k = entries_[k].Next)
            same.Files.push_back(entries_[k].File->Shown());
        groups.push_back(std::move(same));
    }
    return groups;
}

std::size_t FileIdentities::SameContentFiles() const
{
    // Each entry with a Next is in a group, and so is the last of each group, which none follows.
    std::size_t n = 0;
    std::vector<bool> follows(entries_.size());
    for (const Entry& entry : entries_)
        if (entry.Next != None) {
            follows[entry.Next] = true;
            ++n;
        }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        n += follows[i] && entries_[i].Next == None;
    return n;
}

} // namespace survey
