#include "survey-results/formats/Zip.h"

#include "survey-results/formats/Failure.h"

#include <array>

namespace survey {

namespace {

constexpr std::size_t WindowSize = 32768;
constexpr int HashBits = 15;
constexpr int MaxChain = 16;
constexpr int MinMatch = 3, MaxMatch = 258;
constexpr std::size_t Chunk = 256 * 1024;

constexpr std::array<std::uint32_t, 256> CrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto Table = CrcTable();

// Lengths 3..258 and distances 1..32768 as base codes with extra bits (RFC 1951, 3.2.5).
constexpr int LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                  33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

std::uint32_t Hash(const char* p)
{
    const std::uint32_t v = static_cast<unsigned char>(p[0]) << 16 | static_cast<unsigned char>(p[1]) << 8 |
                            static_cast<unsigned char>(p[2]);
    return (v * 2654435761u) >> (32 - HashBits);
}

void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::uint32_t Narrow(std::uint64_t v)
{
    if (v > 0xFFFFFFFFu)
        throw Failure("Таблица слишком велика для книги Excel (больше 4 ГБ)");
    return static_cast<std::uint32_t>(v);
}

// 1980-01-01 00:00, the earliest time a zip entry can carry: the workbook's bytes do not depend on the clock.
constexpr std::uint32_t DosTime = 0, DosDate = (0 << 9) | (1 << 5) | 1;

} // namespace

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes)
{
    crc = ~crc;
    for (char c : bytes)
        crc = Table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

Deflater::Deflater() : head_(std::size_t(1) << HashBits, 0), chain_(WindowSize, 0) {}

void Deflater::PutBits(std::uint32_t bits, int count, std::string& out)
{
    bitBuffer_ |= std::uint64_t(bits) << bitCount_;
    bitCount_ += count;
    while (bitCount_ >= 8) {
        out += static_cast<char>(bitBuffer_ & 0xFF);
        bitBuffer_ >>= 8;
        bitCount_ -= 8;
    }
}

// Huffman codes go most significant bit first into the least-significant-first bit stream.
void Deflater::PutCode(std::uint32_t code, int length, std::string& out)
{
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i)
        reversed |= ((code >> i) & 1) << (length - 1 - i);
    PutBits(reversed, length, out);
}

// The fixed literal/length code of RFC 1951, 3.2.6.
void Deflater::Literal(unsigned char byte, std::string& out)
{
    if (byte < 144)
        PutCode(0x30 + byte, 8, out);
    else
        PutCode(0x190 + (byte - 144), 9, out);
}

void Deflater::Match(int length, int distance, std::string& out)
{
    int l = 28;
    while (LengthBase[l] > length)
        --l;
    const int symbol = 257 + l;
    if (symbol < 280)
        PutCode(static_cast<std::uint32_t>(symbol - 256), 7, out);
    else
        PutCode(static_cast<std::uint32_t>(0xC0 + (symbol - 280)), 8, out);
    PutBits(static_cast<std::uint32_t>(length - LengthBase[l]), LengthExtra[l], out);
    int d = 29;
    while (DistanceBase[d] > distance)
        --d;
    PutCode(static_cast<std::uint32_t>(d), 5, out);
    PutBits(static_cast<std::uint32_t>(distance - DistanceBase[d]), DistanceExtra[d], out);
}

void Deflater::Add(std::string_view bytes, std::string& out)
{
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, Chunk);
        bytes.remove_prefix(piece.size());
        const std::size_t start = window_.size();
        window_ += piece;
        PutBits(0b010, 3, out); // a block, not the last, with the fixed codes
        const std::size_t end = window_.size();
        const char* data = window_.data();
        auto insert = [&](std::size_t i) {
            const std::uint32_t h = Hash(data + i);
            const std::uint64_t position = base_ + i;
            chain_[position % WindowSize] = head_[h];
            head_[h] = static_cast<std::uint32_t>(position + 1);
        };
        for (std::size_t i = start; i < end;) {
            int bestLength = 0;
            std::size_t bestDistance = 0;
            if (i + MinMatch <= end) {
                const std::uint64_t position = base_ + i;
                std::uint32_t candidate = head_[Hash(data + i)];
                const std::size_t limit = std::min<std::size_t>(MaxMatch, end - i);
                for (int tries = 0; candidate && tries < MaxChain; ++tries) {
                    const std::uint64_t from = candidate - 1;
                    if (from < base_ || position - from > WindowSize)
                        break;
                    const char* a = data + (from - base_);
                    const char* b = data + i;
                    if (a[bestLength] == b[bestLength]) {
                        std::size_t n = 0;
                        while (n < limit && a[n] == b[n])
                            ++n;
                        if (static_cast<int>(n) > bestLength) {
                            bestLength = static_cast<int>(n);
                            bestDistance = static_cast<std::size_t>(position - from);
                            if (n == limit)
                                break;
                        }
                    }
                    const std::uint32_t next = chain_[from % WindowSize];
                    if (next >= candidate)
                        break; // the slot was taken by a later position
                    candidate = next;
                }
            }
            if (bestLength >= MinMatch) {
                Match(bestLength, static_cast<int>(bestDistance), out);
                for (std::size_t k = 0; k < static_cast<std::size_t>(bestLength); ++k)
                    if (i + k + MinMatch <= end)
                        insert(i + k);
                i += static_cast<std::size_t>(bestLength);
            } else {
                if (i + MinMatch <= end)
                    insert(i);
                Literal(static_cast<unsigned char>(data[i]), out);
                ++i;
            }
        }
        PutCode(0, 7, out); // end of block
        if (window_.size() > WindowSize) {
            const std::size_t drop = window_.size() - WindowSize;
            window_.erase(0, drop);
            base_ += drop;
        }
    }
}

void Deflater::Finish(std::string& out)
{
    PutBits(0b011, 3, out); // the last block: empty, with the fixed codes
    PutCode(0, 7, out);
    if (bitCount_ > 0)
        PutBits(0, 8 - bitCount_, out);
    *this = Deflater();
}

void ZipWriter::Begin(const std::string& name)
{
    entries_.push_back({name, out_.Size(), 0, 0, 0});
    std::string header;
    Put32(header, 0x04034b50);
    Put16(header, 20);     // version needed: deflate
    Put16(header, 0x0800); // names in UTF-8
    Put16(header, 8);      // deflate
    Put16(header, DosTime);
    Put16(header, DosDate);
    Put32(header, 0); // CRC-32, compressed and uncompressed size: patched by End
    Put32(header, 0);
    Put32(header, 0);
    Put16(header, static_cast<std::uint32_t>(name.size()));
    Put16(header, 0);
    header += name;
    out_.Write(header);
}

void ZipWriter::Write(std::string_view bytes)
{
    Entry& e = entries_.back();
    e.Crc = Crc32(e.Crc, bytes);
    e.Size += bytes.size();
    pending_.clear();
    deflater_.Add(bytes, pending_);
    e.Compressed += pending_.size();
    out_.Write(pending_);
}

void ZipWriter::End()
{
    Entry& e = entries_.back();
    pending_.clear();
    deflater_.Finish(pending_);
    e.Compressed += pending_.size();
    out_.Write(pending_);
    std::string sizes;
    Put32(sizes, e.Crc);
    Put32(sizes, Narrow(e.Compressed));
    Put32(sizes, Narrow(e.Size));
    out_.Patch(e.Offset + 14, sizes);
}

void ZipWriter::Finish()
{
    const std::uint64_t start = out_.Size();
    std::string directory;
    for (const Entry& e : entries_) {
        Put32(directory, 0x02014b50);
        Put16(directory, 20); // made by: MS-DOS attributes, zip 2.0
        Put16(directory, 20);
        Put16(directory, 0x0800);
        Put16(directory, 8);
        Put16(directory, DosTime);
        Put16(directory, DosDate);
        Put32(directory, e.Crc);
        Put32(directory, Narrow(e.Compressed));
        Put32(directory, Narrow(e.Size));
        Put16(directory, static_cast<std::uint32_t>(e.Name.size()));
        Put16(directory, 0); // extra field
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, Narrow(e.Offset));
        directory += e.Name;
    }
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put32(end, Narrow(directory.size()));
    Put32(end, Narrow(start));
    Put16(end, 0);
    out_.Write(directory + end);
}

} // namespace survey
