#include "engine/assets/png.h"

namespace engine {

// The browser build has no PNG encoder: a page has no folder to save pictures in.
bool WritePng(const std::filesystem::path&, int, int, std::span<const std::uint8_t>, std::string& error,
              const PngWriteOptions&) {
    error = "cannot be written: pictures are not saved in the browser";
    return false;
}

}  // namespace engine
