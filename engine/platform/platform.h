#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct PlatformSettings {
    std::filesystem::path dataFolder;    // empty: the user's data folder (see DefaultDataFolder)
    std::filesystem::path assetsFolder;  // empty: found next to the program (see FindAssetsFolder)
    int screenWidth = 1080;
    int screenHeight = 1920;
#ifdef __EMSCRIPTEN__
    std::string deviceModel = "Web";
#else
    std::string deviceModel = "Desktop";
#endif
};

// What the game may ask of the device it runs on: folders, screen size, model name.
class Platform {
public:
    static constexpr std::string_view kProductName = "Room Runner";

    explicit Platform(PlatformSettings settings);

    std::string_view ProductName() const { return kProductName; }
    // Writable folder for the player's data. Created on start-up when it can be.
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    // Read-only content shipped with the game.
    const std::filesystem::path& AssetsFolder() const { return assetsFolder_; }
    // Read-only files shipped as they are, read by path rather than by key.
    std::filesystem::path StreamingAssetsFolder() const { return assetsFolder_ / "streaming"; }

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    // Sizes below one pixel are refused.
    bool SetScreenSize(int width, int height);

    // The share of the display's full pixel density the screen is drawn at: 1, unless the page lowered
    // it for frames that ran long.
    double DrawScale() const { return drawScale_; }
    void SetDrawScale(double scale) { drawScale_ = scale; }

    const std::string& DeviceModel() const { return deviceModel_; }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }

    // $XDG_DATA_HOME/room-runner, else ~/.local/share/room-runner, else ./room-runner-data.
    static std::filesystem::path DefaultDataFolder();
    // $ROOM_RUNNER_ASSETS, else `assets` of the source tree the program was built from or of an
    // installed share folder next to the program.
    static std::filesystem::path FindAssetsFolder();

    static Platform* Current() { return current_; }
    static void SetCurrent(Platform* platform) { current_ = platform; }

private:
    static inline Platform* current_ = nullptr;

    std::filesystem::path dataFolder_;
    std::filesystem::path assetsFolder_;
    int screenWidth_;
    int screenHeight_;
    double drawScale_ = 1.0;
    std::string deviceModel_;
};

}  // namespace engine
