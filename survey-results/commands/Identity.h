// Which result files are the same file. A result file holds no time and no respondent's id: two pupils who answer
// alike write the same bytes under different names. So a file is known by its name and its bytes together: the
// same name with the same bytes is one file brought twice (read once); the same bytes under different names are
// different respondents, all kept, and listed for a person to look at.
#pragma once

#include "survey-results/commands/Inputs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

// Files whose bytes are the same under more than one name.
struct SameBytesGroup {
    std::string Sha;                // SHA-256 of the bytes, hexadecimal
    std::vector<std::string> Files; // their shown paths, in the order they were read
};

class FileIdentities {
public:
    // Room for this many files, read or not.
    void Reserve(std::size_t files);
    // Counts a file read with its bytes. When a file of the same name and bytes was counted before, the file is
    // that one again and the earlier one is returned (the caller reads it once); otherwise nothing. The file is
    // kept by its address: it lives as long as this.
    const InputFile* Add(const InputFile& file, std::string_view bytes);

    // The groups of files with the same bytes under different names, in the order of their first files.
    std::vector<SameBytesGroup> SameContentGroups() const;
    // How many files are in those groups: the quality flag "same content under different names".
    std::size_t SameContentFiles() const;

private:
    static constexpr std::uint32_t None = 0xFFFFFFFF;
    // A file with bytes of its own, or under a name of its own: a million are held at once.
    struct Entry {
        std::array<unsigned char, 32> Sha; // SHA-256 of the bytes
        std::uint32_t Next = None;         // the next file with the same bytes under another name
        const InputFile* File = nullptr;
    };
    std::uint32_t& Slot(const std::array<unsigned char, 32>& sha);
    void Grow();

    std::vector<Entry> entries_;       // in the order they were added
    std::vector<std::uint32_t> slots_; // open addressing by the bytes' SHA: the first entry of each, or None
    std::size_t distinct_ = 0;         // bytes of their own: the slots in use
};

// The file's name, the part of its identity besides its bytes.
std::string IdentityName(const std::filesystem::path& path);

} // namespace survey
