#include "engine/assets/png.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>

// The decoder's code lives in this file only, PNG only, with no file access of its own.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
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

// The decoder trusts the file's checksums; a flipped bit or a cut must not come out as a wrong picture,
// so every chunk up to IEND is checked first. Empty when the file is whole.
std::string DamageIn(std::span<const std::uint8_t> data) {
    std::size_t at = kSignature.size();
    bool first = true;
    while (true) {
        if (data.size() - at < 12) {
            return "cut short after " + std::to_string(at) + " bytes";
        }
        const std::uint32_t length = BigEndian32(&data[at]);
        const std::string type(reinterpret_cast<const char*>(&data[at + 4]), 4);
        if (first && type != "IHDR") {
            return "does not start with a header chunk";
        }
        first = false;
        if (length > data.size() - at - 12) {
            return "chunk " + type + " is cut short";
        }
        const std::span<const std::uint8_t> typeAndData = data.subspan(at + 4, 4 + length);
        if (Crc32(typeAndData) != BigEndian32(&data[at + 8 + length])) {
            return "chunk " + type + " fails its checksum";
        }
        at += 12 + length;
        if (type == "IEND") {
            return {};
        }
    }
}

}  // namespace

std::optional<PngImage> DecodePng(std::span<const std::uint8_t> data, std::string& error) {
    if (data.size() < kSignature.size() ||
        std::memcmp(data.data(), kSignature.data(), kSignature.size()) != 0) {
        error = "not a readable PNG (no PNG signature)";
        return std::nullopt;
    }
    if (const std::string damage = DamageIn(data); !damage.empty()) {
        error = "damaged or cut short PNG (" + damage + ")";
        return std::nullopt;
    }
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
