#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What the chunk list of a PNG says before any of it is decoded.
struct PngChunks {
    int bitsPerPixel = 0;              // from the header chunk; 0 when there is no well-formed one first
    std::uint64_t imageDataBytes = 0;  // the IDAT chunks' bytes together
    bool emptyImageDataChunk = false;  // an IDAT chunk of no bytes, which is valid
};

// Walks the chunks of a PNG up to IEND before anything is decoded. Refuses a chunk that claims more bytes
// than the data has left (a decoder would allocate the claimed size before finding out), a first chunk
// that is not the header, a chunk failing its checksum (the decoder trusts them: a flipped bit must not
// come out as a wrong picture) and data that ends before IEND. Data without the PNG signature is left to
// the decoder to refuse.
std::optional<PngChunks> ScanPngChunks(std::span<const std::uint8_t> data, std::string& error);

// A copy of a PNG that ScanPngChunks accepted, without its empty IDAT chunks: the decoder would copy
// from them into a buffer it has not allocated yet.
std::vector<std::uint8_t> WithoutEmptyImageData(std::span<const std::uint8_t> data);

}  // namespace engine
