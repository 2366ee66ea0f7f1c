#include "engine/assets/png.h"

#include <png.h>

#include <algorithm>

#include "engine/assets/png_bands.h"
#include "engine/assets/png_chunks.h"

namespace engine {
namespace {

// The simplified libpng interface keeps its setjmp/longjmp inside libpng; we only have to release the
// decoder on every way out once the header was read.
class ImageReader {
public:
    ImageReader() { image_.version = PNG_IMAGE_VERSION; }
    ~ImageReader() { png_image_free(&image_); }
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    png_image& Image() { return image_; }
    std::string Message() const { return image_.message; }

private:
    png_image image_{};
};

// Deflate packs at most 1032 bytes into one, so a picture whose rows (at least a filter byte each, then
// its pixels) could not come out of its image data is refused before its pixels are allocated.
constexpr std::uint64_t kMostDeflateRatio = 1032;

bool ImageDataCanHold(std::uint64_t width, std::uint64_t height, const PngChunks& chunks) {
    const auto bits = static_cast<std::uint64_t>(std::max(chunks.bitsPerPixel, 1));
    return height + width * height * bits / 8 <= chunks.imageDataBytes * kMostDeflateRatio;
}

}  // namespace

std::optional<PngImage> DecodePng(std::span<const std::uint8_t> data, std::string& error) {
    const std::optional<PngChunks> chunks = ScanPngChunks(data, error);
    if (!chunks) {
        error = "damaged or cut short PNG (" + error + ")";
        return std::nullopt;
    }
    ImageReader reader;
    png_image& image = reader.Image();
    if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0) {
        error = "not a readable PNG (" + reader.Message() + ")";
        return std::nullopt;
    }
    if (image.width > kMaxPngSide || image.height > kMaxPngSide) {
        error = "is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels; at most " + std::to_string(kMaxPngSide) + " a side are accepted";
        return std::nullopt;
    }
    if (!ImageDataCanHold(image.width, image.height, *chunks)) {
        error = "claims " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels, more than its " + std::to_string(chunks->imageDataBytes) +
                " bytes of image data hold";
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    PngImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
        error = "damaged or cut short PNG (" + reader.Message() + ")";
        return std::nullopt;
    }
    return result;
}

bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
              std::string& error, const PngWriteOptions& options) {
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
