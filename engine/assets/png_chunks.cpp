/*
 * Reads a PNG's chunk structure without decompressing anything. One function walks the chunks from
 * the signature to IEND, checking each one's bounds and checksum while gathering the bits per
 * pixel and the amount of image data. The other copies the file without its empty image data
 * chunks; it does no bounds checks of its own, so it must only be given data the first one
 * accepted.
 */
#include "engine/assets/png_chunks.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace engine {
namespace {

constexpr std::size_t kChunkHead = 8;  // length and type
constexpr std::size_t kChecksum = 4;
constexpr std::size_t kHeaderLength = 13;

// The caller must make sure that four bytes exist at `at`.
std::uint32_t BigEndian32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | static_cast<std::uint32_t>(data[at + 3]);
}

bool IsType(std::span<const std::uint8_t> type, std::string_view name) {
    return std::equal(type.begin(), type.end(), name.begin(), name.end(),
                      [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
}

// Bytes outside printable ASCII become '?', so a damaged type cannot put control characters into
// an error text.
std::string TypeText(std::span<const std::uint8_t> type) {
    std::string text;
    for (const std::uint8_t byte : type) {
        text += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
    }
    return text;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // Built on the first call only; the language makes that initialisation thread-safe.
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Samples a pixel by colour type: grey, -, RGB, palette index, grey and alpha, -, RGBA.
int BitsPerPixel(std::uint8_t bitDepth, std::uint8_t colourType) {
    constexpr std::array<int, 7> kSamples = {1, 0, 3, 1, 2, 0, 4};
    // Colour type 6 at depth 8 gives 4 * 8 = 32 bits, and a palette at depth 4 gives 4. The unused
    // types 1 and 5 and anything above 6 give 0.
    return colourType < kSamples.size() ? kSamples[colourType] * bitDepth : 0;
}

}  // namespace

std::optional<PngChunks> ScanPngChunks(std::span<const std::uint8_t> data, std::string& error) {
    PngChunks chunks;
    if (data.size() < kPngSignature.size() ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin())) {
        return chunks;  // not a PNG, as the decoder will say
    }
    for (std::size_t at = kPngSignature.size();;) {
        // `at` never passes the end, because each chunk is checked to fit before it is stepped
        // over, so this subtraction cannot wrap.
        if (data.size() - at < kChunkHead) {
            error = "cut short after " + std::to_string(at) + " bytes";
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian32(data, at);
        const std::span<const std::uint8_t> type = data.subspan(at + 4, 4);
        const std::size_t after = data.size() - at - kChunkHead;
        // With 20 bytes left, 12 follow the chunk head and 8 of them may be data, so a claim of 9
        // is refused. Comparing the claim with the room avoids a sum that might overflow.
        const std::size_t room = after >= kChecksum ? after - kChecksum : 0;
        if (after < kChecksum || length > room) {
            error = "chunk \"" + TypeText(type) + "\" claims " + std::to_string(length) + " bytes but only " +
                    std::to_string(room) + " remain";
            return std::nullopt;
        }
        const bool first = at == kPngSignature.size();
        if (first && !IsType(type, "IHDR")) {
            error = "does not start with a header chunk";
            return std::nullopt;
        }
        // The stored checksum covers the type and the data but not the length field.
        if (Crc32(data.subspan(at + 4, 4 + length)) != BigEndian32(data, at + kChunkHead + length)) {
            error = "chunk \"" + TypeText(type) + "\" fails its checksum";
            return std::nullopt;
        }
        if (first && length == kHeaderLength) {
            // Past the 8-byte chunk head come 4 bytes of width and 4 of height, which puts the bit
            // depth at 16 and the colour type at 17.
            chunks.bitsPerPixel = BitsPerPixel(data[at + 16], data[at + 17]);
        } else if (IsType(type, "IDAT")) {
            chunks.imageDataBytes += length;
            chunks.emptyImageDataChunk = chunks.emptyImageDataChunk || length == 0;
        }
        at += kChunkHead + length + kChecksum;
        // Whatever follows IEND is not looked at.
        if (IsType(type, "IEND")) {
            return chunks;
        }
    }
}

std::vector<std::uint8_t> WithoutEmptyImageData(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> kept(data.begin(), data.begin() + kPngSignature.size());
    for (std::size_t at = kPngSignature.size(); data.size() - at >= kChunkHead;) {
        const std::uint32_t length = BigEndian32(data, at);
        const std::span<const std::uint8_t> chunk = data.subspan(at, kChunkHead + length + kChecksum);
        if (length != 0 || !IsType(chunk.subspan(4, 4), "IDAT")) {
            // Chunks are copied whole with their stored checksums, so none has to be computed
            // again.
            kept.insert(kept.end(), chunk.begin(), chunk.end());
        }
        at += chunk.size();
        if (IsType(chunk.subspan(4, 4), "IEND")) {
            break;
        }
    }
    return kept;
}

}  // namespace engine
