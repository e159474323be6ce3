// SHA-256 (FIPS 180-4), for the archive index: a file's fingerprint that any other tool can recompute.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace survey {

class Sha256 {
public:
    Sha256();
    void Add(std::string_view bytes);
    // The digest as 32 bytes; the object is spent afterwards.
    std::array<unsigned char, 32> Digest();

    static std::string Hex(const std::array<unsigned char, 32>& digest);

private:
    void Block(const unsigned char* block);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

std::string Sha256Hex(std::string_view bytes);
std::array<unsigned char, 32> Sha256Of(std::string_view bytes);

} // namespace survey
