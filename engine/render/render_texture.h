#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetCatalog;

// An image a camera draws into instead of the screen. Read from a JSON object
//   {"width": 256, "height": 256}
// Loaded by key, so that a camera and the tool that reads its pictures share one texture. The pixels
// stay empty until the renderer has drawn into it.
class RenderTexture {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view kFolder = "renderTextures";
    static constexpr std::string_view kExtension = ".json";
    // Larger sides are refused: a typo in a size should not ask for gigabytes.
    static constexpr int kMaxSide = 8192;

    // None unless both sides are in 1..kMaxSide.
    static std::shared_ptr<RenderTexture> Create(std::string name, int width, int height);

    static std::shared_ptr<RenderTexture> LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                                    std::string_view key, std::string& error);

    RenderTexture(Token, std::string name, int width, int height);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // 8-bit RGBA, rows top to bottom; empty before the first drawing.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Refuses (returns false) a buffer that is not exactly width * height * 4 bytes.
    bool SetPixels(std::vector<std::uint8_t> pixels);

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
