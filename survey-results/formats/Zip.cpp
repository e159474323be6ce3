/*
 * Writes a zip archive front to back through an AtomicFile. Begin records an entry and puts out
 * its header with zeros for the checksum and sizes, Write feeds bytes to the checksum and the
 * compressor, End flushes the compressor and patches those zeros, and Finish lists the entries in
 * the central directory. One entry is open at a time, the last of entries_, and a single zlib
 * stream is reset and used again between entries.
 */
#include "survey-results/formats/Zip.h"

#include "survey-results/formats/Failure.h"

#include <zlib.h>

namespace survey {

namespace {

// zlib takes its input in pieces of at most this many bytes (its counters are unsigned int).
constexpr std::size_t Piece = std::size_t(1) << 30;
constexpr std::size_t OutChunk = 256 * 1024;

// Zip numbers are little-endian: 0x0800 goes out as 00 08.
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

// The headers written here hold 32-bit sizes and offsets, so a larger value stops the export
// rather than losing its high bits.
std::uint32_t Narrow(std::uint64_t v)
{
    if (v > 0xFFFFFFFFu)
        throw Failure("Таблица слишком велика для книги Excel (больше 4 ГБ)");
    return static_cast<std::uint32_t>(v);
}

// 1980-01-01 00:00, the earliest time a zip entry can carry: the workbook's bytes do not depend on the clock.
constexpr std::uint32_t DosTime = 0, DosDate = (0 << 9) | (1 << 5) | 1;

} // namespace

struct ZipWriter::Stream {
    z_stream Z{};
};

ZipWriter::ZipWriter(AtomicFile& out) : out_(out), stream_(std::make_unique<Stream>())
{
    // Raw deflate (negative window bits: no zlib header, as a zip entry holds it), the default level.
    if (deflateInit2(&stream_->Z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Failure("Не удалось начать сжатие книги Excel: не хватает памяти");
}

// Defined here, where Stream is complete, as its unique_ptr needs that to delete it.
ZipWriter::~ZipWriter() { deflateEnd(&stream_->Z); }

void ZipWriter::Deflate(std::string_view bytes, bool finish)
{
    Entry& e = entries_.back();
    z_stream& z = stream_->Z;
    // Runs at least once, so End's empty call still reaches the compressor with Z_FINISH.
    do {
        const std::string_view piece = bytes.substr(0, Piece);
        bytes.remove_prefix(piece.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(piece.size());
        const int flush = finish && bytes.empty() ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full output buffer may mean that more is waiting, so it goes round again; when
        // finishing it goes on to Z_STREAM_END. Z_BUF_ERROR is let pass, as it only says that no
        // progress was possible.
        do {
            pending_.resize(OutChunk);
            z.next_out = reinterpret_cast<Bytef*>(pending_.data());
            z.avail_out = static_cast<uInt>(pending_.size());
            status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR)
                throw Failure("Не удалось сжать книгу Excel");
            pending_.resize(pending_.size() - z.avail_out);
            e.Compressed += pending_.size();
            out_.Write(pending_);
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    } while (!bytes.empty());
}

void ZipWriter::Begin(const std::string& name)
{
    // The offset is taken before the header is written, as both End and the directory count from
    // the header's start.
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
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::string_view piece = rest.substr(0, Piece);
        rest.remove_prefix(piece.size());
        // The checksum covers the bytes before compression and carries on from the last call,
        // starting at 0.
        e.Crc = static_cast<std::uint32_t>(
            crc32(e.Crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size())));
    }
    e.Size += bytes.size();
    Deflate(bytes, false);
}

void ZipWriter::End()
{
    Deflate({}, true);
    // Clears the stream for the next entry but keeps the settings of deflateInit2.
    if (deflateReset(&stream_->Z) != Z_OK)
        throw Failure("Не удалось сжать книгу Excel");
    const Entry& e = entries_.back();
    std::string sizes;
    Put32(sizes, e.Crc);
    Put32(sizes, Narrow(e.Compressed));
    Put32(sizes, Narrow(e.Size));
    // The checksum follows the signature and five 16-bit fields: 4 + 5 * 2 = 14.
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
    // Written twice: the entries on this disk and in all, equal for an archive in one piece.
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put32(end, Narrow(directory.size()));
    Put32(end, Narrow(start));
    Put16(end, 0);
    out_.Write(directory + end);
}

} // namespace survey
