#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetCatalog;

// An image in 8-bit RGBA, rows top to bottom. Its pixels never change once made, so one sprite can be
// shared by every image and material that shows it.
class Sprite {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view kFolder = "sprites";
    static constexpr std::string_view kExtension = ".png";

    // None unless both sides are positive and `pixels` holds exactly width * height * 4 bytes.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::vector<std::uint8_t> pixels);

    static std::shared_ptr<Sprite> LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                             std::string_view key, std::string& error);

    Sprite(Token, std::string name, int width, int height, std::vector<std::uint8_t> pixels);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
