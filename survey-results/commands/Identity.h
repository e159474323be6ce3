// Which result files are the same file. A result file holds no time and no respondent's id: two pupils who answer
// alike write the same bytes under different names. So a file is known by its name and its bytes together: the
// same name with the same bytes is one file brought twice (read once); the same bytes under different names are
// different respondents, all kept, and listed for a person to look at.
#pragma once

#include "survey-results/commands/Inputs.h"

#include <cstddef>
#include <map>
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
    // Counts a file read with its bytes. When a file of the same name and bytes was counted before, the file is
    // that one again and the earlier one's shown path is returned (the caller reads it once); otherwise
    // nothing.
    const std::string* Add(const InputFile& file, std::string_view bytes);

    // The groups of files with the same bytes under different names, in the order of their first files.
    std::vector<SameBytesGroup> SameContentGroups() const;
    // How many files are in those groups: the quality flag "same content under different names".
    std::size_t SameContentFiles() const;

private:
    struct Entry {
        std::string Name, Shown;
    };
    struct Group {
        std::size_t First = 0; // the order of its first file
        std::vector<Entry> Files;
        bool Named = false; // more than one name
    };
    std::map<std::string, Group> bySha_;
    std::size_t added_ = 0;
};

// The file's name, the part of its identity besides its bytes.
std::string IdentityName(const std::filesystem::path& path);

} // namespace survey
