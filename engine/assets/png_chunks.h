#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// What the chunk list of a PNG says before any of it is decoded.
struct PngChunks {
    int bitsPerPixel = 0;              // from the header chunk; 0 when there is no well-formed one first
    std::uint64_t imageDataBytes = 0;  // the IDAT chunks' bytes together
};

// Walks the chunks of a PNG up to IEND and refuses a chunk that claims more bytes than the data has left:
// a decoder would allocate the claimed size before finding out. Anything else is left to the decoder.
std::optional<PngChunks> ScanPngChunks(std::span<const std::uint8_t> data, std::string& error);

}  // namespace engine
