/*
 * Checks the picture's size against its pixel buffer, then hands it to the quick banded writer or
 * to libpng's simplified API. Both paths rely on these checks, as neither is told about a buffer
 * that is too short.
 */
#include "engine/assets/png.h"

#include <png.h>

#include "engine/assets/png_bands.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
              std::string& error, const PngWriteOptions& options) {
    // Must come before the casts below, which would turn a negative side into a huge unsigned one.
    if (width <= 0 || height <= 0) {
        error =
            "cannot write an image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        error = "has " + std::to_string(rgba.size()) + " bytes of pixels; " + std::to_string(width) + "x" +
                std::to_string(height) + " RGBA needs " + std::to_string(expected);
        return false;
    }
    if (options.fast) {
        return WritePngInBands(file, width, height, rgba, options.bottomUp, error);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A negative stride tells libpng the first row in memory is the bottom one.
    const auto stride = static_cast<png_int_32>(width) * 4 * (options.bottomUp ? -1 : 1);
    const int written =
        png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), stride, nullptr);
    if (written == 0) {
        error = std::string("cannot be written (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace engine
