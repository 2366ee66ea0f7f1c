#include "engine/assets/png_chunks.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkHead = 8;  // length and type
constexpr std::size_t kChecksum = 4;
constexpr std::size_t kHeaderLength = 13;

std::uint32_t BigEndian32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | static_cast<std::uint32_t>(data[at + 3]);
}

bool IsType(std::span<const std::uint8_t> type, std::string_view name) {
    return std::equal(type.begin(), type.end(), name.begin(), name.end(),
                      [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
}

std::string TypeText(std::span<const std::uint8_t> type) {
    std::string text;
    for (const std::uint8_t byte : type) {
        text += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
    }
    return text;
}

// Samples a pixel by colour type: grey, -, RGB, palette index, grey and alpha, -, RGBA.
int BitsPerPixel(std::uint8_t bitDepth, std::uint8_t colourType) {
    constexpr std::array<int, 7> kSamples = {1, 0, 3, 1, 2, 0, 4};
    return colourType < kSamples.size() ? kSamples[colourType] * bitDepth : 0;
}

}  // namespace

std::optional<PngChunks> ScanPngChunks(std::span<const std::uint8_t> data, std::string& error) {
    PngChunks chunks;
    if (data.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data.begin())) {
        return chunks;  // not a PNG, as the decoder will say
    }
    for (std::size_t at = kSignature.size(); data.size() - at >= kChunkHead;) {
        const std::uint32_t length = BigEndian32(data, at);
        const std::span<const std::uint8_t> type = data.subspan(at + 4, 4);
        const std::size_t after = data.size() - at - kChunkHead;
        const std::size_t room = after >= kChecksum ? after - kChecksum : 0;
        if (after < kChecksum || length > room) {
            error = "chunk \"" + TypeText(type) + "\" claims " + std::to_string(length) + " bytes but only " +
                    std::to_string(room) + " remain";
            return std::nullopt;
        }
        if (at == kSignature.size() && IsType(type, "IHDR") && length == kHeaderLength) {
            chunks.bitsPerPixel = BitsPerPixel(data[at + 16], data[at + 17]);
        } else if (IsType(type, "IDAT")) {
            chunks.imageDataBytes += length;
        } else if (IsType(type, "IEND")) {
            break;
        }
        at += kChunkHead + length + kChecksum;
    }
    return chunks;
}

}  // namespace engine
