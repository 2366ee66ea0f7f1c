/*
 * Encodes RGBA pixels as a PNG in memory, compressing horizontal bands of rows in parallel, and
 * writes the file in one go. Each band is deflated on its own into a Band, with a checksum of its
 * uncompressed bytes. Once the threads have joined, the bands are strung together in order as one
 * zlib stream and their checksums are combined, so no pixel is read twice for the total. The
 * result is wrapped in chunks, and a file that fails to write is removed.
 */
#include "engine/assets/png_bands.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Enough to keep the cores the drawing leaves busy on a large frame; small pictures take one band.
constexpr int kBands = 8;
constexpr int kRowsPerBandAtLeast = 64;
constexpr int kLevel = 1;
constexpr std::uint8_t kUpFilter = 2;

// One band's part of the compressed stream, and the checksum and length of its uncompressed bytes.
struct Band {
    std::vector<std::uint8_t> deflated;
    uLong adler = 1;  // adler32 of nothing
    uLong length = 0;
    // Stays false when deflate cannot be set up, which makes WritePngInBands give up before it
    // touches the file.
    bool ok = false;
};

class RowsSource {
public:
    // Keeps only a view of the pixels, which must outlive this object.
    RowsSource(std::span<const std::uint8_t> rgba, int width, int height, bool bottomUp)
        : rgba_(rgba), stride_(static_cast<std::size_t>(width) * 4), height_(height), bottomUp_(bottomUp) {}

    std::size_t Stride() const { return stride_; }
    // Row `y` of the picture, counted from its top.
    const std::uint8_t* Row(int y) const {
        // With height 100 and bottomUp, picture row 0 is stored row 99.
        const int stored = bottomUp_ ? height_ - 1 - y : y;
        return rgba_.data() + static_cast<std::size_t>(stored) * stride_;
    }

private:
    std::span<const std::uint8_t> rgba_;
    std::size_t stride_;
    int height_;
    bool bottomUp_;
};

// Raw deflate of the filtered rows [first, end): ends byte-aligned (sync flush) so that the next band's
// data can follow, or with the final block when `last`.
void DeflateRows(const RowsSource& rows, int first, int end, bool last, Band& band) {
    z_stream stream{};
    // Negative window bits give raw deflate without zlib header or trailer; WritePngInBands adds
    // one of each around the joined bands.
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return;
    }
    // One filter byte, then the row.
    std::vector<std::uint8_t> line(rows.Stride() + 1);
    std::size_t used = 0;
    bool ok = true;
    for (int y = first; y < end && ok; ++y) {
        const std::uint8_t* row = rows.Row(y);
        // Taken from the source pixels, so a band's first row can refer to the last row of the
        // band before it without waiting for that band. Only the picture's top row has nothing
        // above and is stored unchanged.
        const std::uint8_t* above = y > 0 ? rows.Row(y - 1) : nullptr;
        line[0] = kUpFilter;
        for (std::size_t i = 0; i < rows.Stride(); ++i) {
            line[i + 1] = static_cast<std::uint8_t>(row[i] - (above ? above[i] : 0));
        }
        band.adler = adler32(band.adler, line.data(), static_cast<uInt>(line.size()));
        band.length += static_cast<uLong>(line.size());
        stream.next_in = line.data();
        stream.avail_in = static_cast<uInt>(line.size());
        // Only the band's last row flushes; flushing every row would cost compression.
        const int flush = y + 1 < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        while (true) {
            // Growing may move the buffer, so next_out is set again from `used` on each pass.
            if (band.deflated.size() - used < rows.Stride()) {
                band.deflated.resize(band.deflated.size() +
                                     std::max<std::size_t>(rows.Stride() * 16, 1 << 16));
            }
            stream.next_out = band.deflated.data() + used;
            stream.avail_out = static_cast<uInt>(band.deflated.size() - used);
            const int result = deflate(&stream, flush);
            used = band.deflated.size() - stream.avail_out;
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            const bool drained = stream.avail_in == 0 && stream.avail_out > 0;
            // Spare output space means deflate has nothing more to hand over for this row or
            // flush. The final block is complete only at Z_STREAM_END.
            if (flush == Z_FINISH ? result == Z_STREAM_END : drained) {
                break;
            }
        }
    }
    deflateEnd(&stream);
    band.deflated.resize(used);
    band.ok = ok;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.insert(out.end(), {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    // The array's fifth character is the string's terminator and is left out.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePngInBands(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint8_t> rgba, bool bottomUp, std::string& error) {
    const RowsSource rows(rgba, width, height, bottomUp);
    // A height of 300 gives 4 bands of 75 rows, 1080 gives 8 of 135, and 100 gives a single band.
    const int bands = std::clamp(height / kRowsPerBandAtLeast, 1, kBands);
    // Rounded up so that the bands cover every row. The last one may be up to 7 rows short but is
    // not empty, as a band has at least 64 rows once there are several; it must have a row,
    // because its last row ends the stream.
    const int rowsPerBand = (height + bands - 1) / bands;
    std::vector<Band> parts(static_cast<std::size_t>(bands));
    {
        // The jthreads join at the end of this block, so `parts` is complete before it is read.
        // Each thread writes only its own element, and `parts` is not resized meanwhile.
        std::vector<std::jthread> helpers;
        for (int b = 1; b < bands; ++b) {
            helpers.emplace_back([&, b] {
                DeflateRows(rows, b * rowsPerBand, std::min(height, (b + 1) * rowsPerBand), b + 1 == bands,
                            parts[static_cast<std::size_t>(b)]);
            });
        }
        // The calling thread does the first band itself.
        DeflateRows(rows, 0, std::min(height, rowsPerBand), bands == 1, parts[0]);
    }

    // The zlib stream: header (deflate, 32 KiB window, fastest), the bands, the checksum of it all.
    std::vector<std::uint8_t> stream = {0x78, 0x01};
    uLong adler = 1;
    for (const Band& part : parts) {
        if (!part.ok) {
            error = "cannot be compressed";
            return false;
        }
        stream.insert(stream.end(), part.deflated.begin(), part.deflated.end());
        // Combining needs the length of the part being appended, and the parts in stream order.
        adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.length));
    }
    PutBigEndian(stream, static_cast<std::uint32_t>(adler));

    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", stream);
    PutChunk(png, "IEND", {});

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing flushes what is still buffered, so a late write error shows in the check below.
        out.close();
    }
    if (!out) {
        // Saved before remove can change errno.
        const int reason = errno;
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        error = "cannot be written (" + std::string(reason ? std::strerror(reason) : "write failed") + ")";
        return false;
    }
    return true;
}

}  // namespace engine
