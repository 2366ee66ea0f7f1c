/*
 * Settles where the game reads its assets and keeps its data, and holds the screen size and device
 * model. Folders given in the settings win; otherwise each is looked up once, at construction,
 * through a chain of environment variables and fallbacks, so later changes to the environment have
 * no effect.
 */
#include "engine/platform/platform.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value ? fs::path(value) : fs::path();
}

fs::path ProgramFolder() {
    std::error_code error;
    // This link exists on Linux; where it cannot be read, the empty result makes FindAssetsFolder
    // skip the installed folder.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

}  // namespace

Platform::Platform(PlatformSettings settings)
    : dataFolder_(settings.dataFolder.empty() ? DefaultDataFolder() : std::move(settings.dataFolder)),
      assetsFolder_(settings.assetsFolder.empty() ? FindAssetsFolder() : std::move(settings.assetsFolder)),
      screenWidth_(settings.screenWidth > 0 ? settings.screenWidth : 1080),
      screenHeight_(settings.screenHeight > 0 ? settings.screenHeight : 1920),
      deviceModel_(std::move(settings.deviceModel)) {}

bool Platform::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        return false;
    }
    screenWidth_ = width;
    screenHeight_ = height;
    return true;
}

fs::path Platform::DefaultDataFolder() {
    // A relative path would depend on the working directory, so it is passed over for HOME.
    if (fs::path xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) {
        return xdg / "room-runner";
    }
    if (fs::path home = FromEnvironment("HOME"); !home.empty()) {
        return home / ".local" / "share" / "room-runner";
    }
    return fs::current_path() / "room-runner-data";
}

fs::path Platform::FindAssetsFolder() {
    if (fs::path fromEnvironment = FromEnvironment("ROOM_RUNNER_ASSETS"); !fromEnvironment.empty()) {
        return fromEnvironment;
    }
    if (const fs::path program = ProgramFolder(); !program.empty()) {
        std::error_code error;
        const fs::path installed = program / ".." / "share" / "room-runner" / "assets";
        // The error-code form reports failure as false instead of throwing, so the fallback is
        // still reached.
        if (fs::is_directory(installed, error)) {
            return fs::weakly_canonical(installed, error);
        }
    }
    return fs::path(ROOM_RUNNER_ASSETS_FALLBACK);
}

}  // namespace engine
