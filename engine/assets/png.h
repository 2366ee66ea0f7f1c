#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Larger images are refused on reading: a damaged or hostile header must not make us allocate gigabytes.
inline constexpr int kMaxPngSide = 8192;

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top to bottom
};

// Decodes a PNG of any colour type and bit depth to 8-bit RGBA. Gives none and fills `error` when the data
// is not a PNG, is damaged or cut short, or is wider or taller than kMaxPngSide.
std::optional<PngImage> DecodePng(std::span<const std::uint8_t> data, std::string& error);

struct PngWriteOptions {
    // Light compression in bands on a few threads: files about a third larger, written many times
    // faster. For frames that are captured to be looked at, not for pictures that ship.
    bool fast = false;
    // The rows run bottom to top (as OpenGL reads them back).
    bool bottomUp = false;
};

// Writes `rgba` (width * height * 4 bytes, rows top to bottom) as an 8-bit RGBA PNG. On failure fills
// `error` (without the file name) and leaves no partial file behind.
bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
              std::string& error, const PngWriteOptions& options = {});

}  // namespace engine
