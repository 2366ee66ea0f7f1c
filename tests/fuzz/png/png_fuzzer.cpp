// The PNG reader: any bytes are refused with a message or decoded to a picture within the size bound
// whose pixel buffer holds exactly its width times its height in RGBA. Mutations are followed by fresh
// chunk checksums, so that they reach the decoder instead of stopping at a checksum error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <zlib.h>

#include "engine/assets/png.h"
#include "tests/fuzz/support/require.h"

namespace {

using fuzz_support::Require;

std::uint32_t BigEndian32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}

// Rewrites the checksum of every whole chunk after the signature.
void FixChunkChecksums(std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSignature = 8;
    for (std::size_t at = kSignature; at + 12 <= size;) {
        const std::uint32_t length = BigEndian32(data + at);
        if (length > size - at - 12) {
            return;
        }
        const auto checksum = static_cast<std::uint32_t>(crc32(0, data + at + 4, length + 4));
        std::uint8_t* stored = data + at + 8 + length;
        for (int i = 0; i < 4; ++i) {
            stored[i] = static_cast<std::uint8_t>(checksum >> (24 - 8 * i));
        }
        at += 12 + std::size_t{length};
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int /*seed*/) {
    const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
    FixChunkChecksums(data, mutated);
    return mutated;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<engine::PngImage> image = engine::DecodePng(std::span(data, size), error);
    if (!image) {
        Require(!error.empty(), "a refused PNG came without a message");
        return 0;
    }
    Require(image->width > 0 && image->height > 0, "a decoded picture has no pixels");
    Require(image->width <= engine::kMaxPngSide && image->height <= engine::kMaxPngSide,
            "a picture larger than the bound was decoded");
    Require(image->rgba.size() ==
                static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4,
            "the pixel buffer does not match the picture's size");
    return 0;
}
