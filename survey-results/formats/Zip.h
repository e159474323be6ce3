// A zip archive written as a stream (the container of a workbook): entries compressed by zlib's raw deflate, their
// CRC-32 and sizes filled in afterwards. The container is ours; the compression is the library's, the one every
// spreadsheet program's own readers are tested against.
#pragma once

#include "survey-results/formats/AtomicFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

class ZipWriter {
public:
    explicit ZipWriter(AtomicFile& out);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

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
    struct Stream;
    // Runs the compressor over the bytes (none with finish) and writes what it gives.
    void Deflate(std::string_view bytes, bool finish);

    AtomicFile& out_;
    std::vector<Entry> entries_;
    std::unique_ptr<Stream> stream_;
    std::string pending_;
};

} // namespace survey
