#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Writes an 8-bit RGBA PNG quickly: the rows go through the "up" filter and light compression in a
// few bands at once, each band on a thread of its own, the bands' compressed data joined into one
// stream. `rgba` must hold width * height * 4 bytes (checked by the caller); with `bottomUp` its first
// row is the picture's bottom one. On failure fills `error` and leaves no file behind.
bool WritePngInBands(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint8_t> rgba, bool bottomUp, std::string& error);

}  // namespace engine
