// A zip archive written as a stream (the container of a workbook): entries compressed with deflate, their CRC-32
// and sizes filled in afterwards. The deflate uses the fixed Huffman codes only, which keeps it short but does not
// suit a sheet's XML: a sheet of respondents comes out about 60 % larger than with codes fitted to the data, as
// zlib makes them.
#pragma once

#include "survey-results/formats/AtomicFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

// Raw deflate (RFC 1951) of a stream given in pieces.
class Deflater {
public:
    Deflater();
    // Compresses the bytes and appends what is ready to `out`.
    void Add(std::string_view bytes, std::string& out);
    // Ends the stream: the last block and the bits still held.
    void Finish(std::string& out);

private:
    void PutBits(std::uint32_t bits, int count, std::string& out);
    void PutCode(std::uint32_t code, int length, std::string& out);
    void Literal(unsigned char byte, std::string& out);
    void Match(int length, int distance, std::string& out);

    std::string window_;                      // the last 32 KiB before the bytes being compressed, then those bytes
    std::uint64_t base_ = 0;                  // stream position of window_[0]
    std::vector<std::uint32_t> head_, chain_; // stream position + 1 of the last 3-byte sequence with a hash
    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

class ZipWriter {
public:
    explicit ZipWriter(AtomicFile& out) : out_(out) {}

    void Begin(const std::string& name);
    void Write(std::string_view bytes);
    void End();
    // The central directory; the archive is complete after it.
    void Finish();

private:
    struct Entry {
        std::string Name;
        std::uint64_t Offset = 0;
        std::uint32_t Crc = 0;
        std::uint64_t Compressed = 0, Size = 0;
    };
    AtomicFile& out_;
    std::vector<Entry> entries_;
    Deflater deflater_;
    std::string pending_;
};

} // namespace survey
