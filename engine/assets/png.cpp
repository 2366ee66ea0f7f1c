/*
 * Turns PNG bytes into 8-bit RGBA pixels, with stb_image doing the decoding. Each check runs
 * before the step that depends on it: signature, chunk walk, data length, side limit, then whether
 * the image data could hold the claimed size. Only after all of them does stb_image allocate and
 * decode the pixels. A failure at any step fills the error text and returns nothing.
 */
#include "engine/assets/png.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// The decoder's code lives in this file only, PNG only, with no file access of its own.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

#include "engine/assets/png_chunks.h"

namespace engine {
namespace {

// Deflate packs at most 1032 bytes into one, so a picture whose rows (at least a filter byte each, then
// its pixels) could not come out of its image data is refused before its pixels are allocated.
constexpr std::uint64_t kMostDeflateRatio = 1032;

bool ImageDataCanHold(std::uint64_t width, std::uint64_t height, const PngChunks& chunks) {
    // A header whose colour type is unknown gives 0 bits a pixel. Counting at least 1 keeps the
    // pixel count in the sum.
    const auto bits = static_cast<std::uint64_t>(std::max(chunks.bitsPerPixel, 1));
    // For 8192x8192 at 32 bits the rows take 8192 + 268435456 bytes, so at least 260120 bytes of
    // image data are needed. The caller checks the side limit first, which keeps the product well
    // inside 64 bits.
    return height + width * height * bits / 8 <= chunks.imageDataBytes * kMostDeflateRatio;
}

}  // namespace

std::optional<PngImage> DecodePng(std::span<const std::uint8_t> data, std::string& error) {
    if (data.size() < kPngSignature.size() ||
        std::memcmp(data.data(), kPngSignature.data(), kPngSignature.size()) != 0) {
        error = "not a readable PNG (no PNG signature)";
        return std::nullopt;
    }
    const std::optional<PngChunks> chunks = ScanPngChunks(data, error);
    if (!chunks) {
        error = "damaged or cut short PNG (" + error + ")";
        return std::nullopt;
    }
    std::vector<std::uint8_t> withoutEmptyChunks;
    if (chunks->emptyImageDataChunk) {
        withoutEmptyChunks = WithoutEmptyImageData(data);
        // From here on `data` views the local copy, which is why the vector is declared outside
        // this block: it must live until decoding ends.
        data = withoutEmptyChunks;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "not a readable PNG (too large)";
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int length = static_cast<int>(data.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0) {
        error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width > kMaxPngSide || height > kMaxPngSide) {
        error = "is " + std::to_string(width) + "x" + std::to_string(height) + " pixels; at most " +
                std::to_string(kMaxPngSide) + " a side are accepted";
        return std::nullopt;
    }
    if (!ImageDataCanHold(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), *chunks)) {
        error = "claims " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than its " +
                std::to_string(chunks->imageDataBytes) + " bytes of image data hold";
        return std::nullopt;
    }
    // The final 4 makes stb_image return four channels whatever the file holds; `channels` still
    // reports the file's own count. The pointer's deleter frees the buffer on every way out.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes, length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = std::string("damaged or cut short PNG (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    PngImage result;
    result.width = width;
    result.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    result.rgba.assign(pixels.get(), pixels.get() + size);
    return result;
}

}  // namespace engine
