// Renders the furniture pictures the buy doors show, and the room previews of the HUD, from the room
// templates, and writes them over the sprites of the same keys:
//
//     item-pictures [--assets <folder>]
//
// The folder defaults to the game's own assets. Runs offscreen; needs no display.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "apps/item-pictures/picture_studio.h"
#include "engine/app/app.h"
#include "engine/assets/png.h"
#include "engine/gl/renderer.h"
#include "engine/log/log.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/time/virtual_time_source.h"
#include "engine/window/offscreen_surface.h"
#include "src/level/register_level_components.h"
#include "src/tools/register_tools_components.h"

namespace {

namespace fs = std::filesystem;

// Runs the engine without a window to photograph the rooms Room1 to Room3 and store the results as
// PNG files. The app keeps its data in a scratch folder and its preferences in memory, and a hook
// in the render stage draws the scene whenever PictureStudio runs frames. The studio therefore
// depends on the hook being in place before the first shot. Save then writes each picture under
// its key, and a room that lacks items or a preview makes the exit status 1 without stopping the
// others.
constexpr int kRoomCount = 3;

// The key may contain a folder, as in "Room1/Sofa", so the parent folder is created before
// writing. Gives false when the PNG cannot be written, and main then leaves it out of the count.
bool Save(const fs::path& sprites, const item_pictures::Picture& picture) {
    const fs::path file = sprites / (picture.key + ".png");
    std::error_code failed;
    fs::create_directories(file.parent_path(), failed);
    std::string error;
    if (!engine::WritePng(file, picture.sprite->Width(), picture.sprite->Height(), picture.sprite->Pixels(),
                          error)) {
        engine::LogError(file.string() + ": " + error);
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

// Removes the scratch data folder (the capture component's own files) on every way out.
class ScratchFolder {
public:
    // The process id keeps runs at the same time apart. The folder is only named here, not
    // created.
    ScratchFolder() : path_(fs::temp_directory_path() / ("item-pictures-" + std::to_string(::getpid()))) {}
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code form does not throw for a file system error, as a destructor must not,
        // and a folder that was never created is no error.
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the folder when it ended, while the first object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    fs::path assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // --assets as the last word has no value and ends in the usage message, like an unknown
        // argument.
        if (argument == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: item-pictures [--assets <folder>]\n");
            return 2;
        }
    }

    // Declared before the app and so destroyed after it: the folder lasts as long as anything that
    // may write there.
    const ScratchFolder scratch;
    engine::AppSettings settings;
    settings.platform.dataFolder = scratch.Path();
    settings.platform.assetsFolder = assets;
    settings.preferences = engine::PreferenceStorage::Memory;
    settings.analytics = engine::AnalyticsBackend::Recording;
    engine::App app(settings, std::make_unique<engine::VirtualTimeSource>());
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterLevelComponents();
    RegisterToolsComponents();

    std::string error;
    const std::unique_ptr<engine::OffscreenSurface> surface = engine::OffscreenSurface::Create(error);
    // Skipped when there is no surface, so error still tells why the surface failed and the one
    // check below covers both cases.
    std::unique_ptr<engine::Renderer> renderer = surface ? engine::Renderer::Create({}, error) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "item-pictures: no offscreen renderer: %s\n", error.c_str());
        return 1;
    }
    // Only the capture cameras matter: the screen itself is one pixel.
    const engine::App::HookId hook =
        app.AddHook(engine::FrameStage::Render, [&] { renderer->Render(app.GetScene(), 1, 1); });

    // Asks the platform rather than using assets, which is empty when the option is not given.
    const fs::path sprites = app.GetPlatform().AssetsFolder() / "sprites";
    item_pictures::PictureStudio studio(app);
    int written = 0;
    bool failed = false;
    for (int room = 1; room <= kRoomCount; ++room) {
        const std::string name = "Room" + std::to_string(room);
        const std::vector<item_pictures::Picture> items = studio.ShootItems(name);
        const std::optional<item_pictures::Picture> preview = studio.ShootPreview(name);
        failed = failed || items.empty() || !preview;
        for (const item_pictures::Picture& picture : items) {
            written += Save(sprites, picture) ? 1 : 0;
        }
        if (preview) {
            written += Save(sprites, *preview) ? 1 : 0;
        }
    }
    // The hook holds a reference to renderer, so it must go before the renderer is reset; a later
    // frame would call through null.
    app.RemoveHook(hook);
    renderer.reset();
    std::printf("%d pictures written\n", written);
    return failed ? 1 : 0;
}
