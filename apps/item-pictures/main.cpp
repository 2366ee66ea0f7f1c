// Renders the furniture pictures the buy doors show, and the room previews of the HUD, from the room
// templates, and writes them over the sprites of the same keys:
//
//     item-pictures [--assets <folder>] [--only <key>]...
//
// The folder defaults to the game's own assets. With --only, just the pictures of the keys given are
// written ("Room1/Rug", "Wall2", "Room3_Preview"). Runs offscreen, needs no display, and draws the same
// bytes on every machine of the project's setup.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "apps/item-pictures/picture_studio.h"
#include "engine/app/app.h"
#include "engine/assets/png.h"
#include "engine/common/scratch_folder.h"
#include "engine/gl/renderer.h"
#include "engine/log/log.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/time/virtual_time_source.h"
#include "engine/window/offscreen_surface.h"
#include "src/level/register_level_components.h"
#include "src/level/room_controller.h"
#include "src/tools/register_tools_components.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: item-pictures [--assets <folder>] [--only <key>]...\n";

// Letters, digits, '_' and '-': an object's name becomes a file name, which must stay in its folder.
bool IsPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](const char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

bool Save(const fs::path& sprites, const item_pictures::Picture& picture) {
    // The key is the object's name, after its room's ("Room1/Rug") unless it is a wall.
    const std::string_view key = picture.key;
    const std::size_t slash = key.find('/');
    const std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    if (!IsPlainName(name) || (slash != std::string_view::npos && !IsPlainName(key.substr(0, slash)))) {
        std::fprintf(stderr,
                     "item-pictures: %s: the object name \"%s\" is not a plain name (letters, digits, "
                     "_ and -), so no picture is written for it\n",
                     picture.key.c_str(), std::string(name).c_str());
        return false;
    }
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

// What the command line asks for: the assets folder (empty: the game's own) and the keys to write (none:
// all of them).
struct Request {
    fs::path assets;
    std::set<std::string> only;

    bool Wanted(const std::string& key) const { return only.empty() || only.contains(key); }
    // Whether any picture of `room` may be wanted (a wall's key does not name its room).
    bool RoomWanted(const std::string& room) const {
        return only.empty() || std::any_of(only.begin(), only.end(), [&room](const std::string& key) {
                   const bool wall = key.find('/') == std::string::npos && !key.ends_with("_Preview");
                   return wall || key.starts_with(room + "/") || key == room + "_Preview";
               });
    }
};

std::optional<Request> ReadArguments(int argc, char** argv) {
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--assets" && i + 1 < argc) {
            request.assets = argv[++i];
        } else if (argument == "--only" && i + 1 < argc) {
            request.only.insert(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    return request;
}

std::unique_ptr<engine::App> MakeApp(const fs::path& dataFolder, const fs::path& assets) {
    engine::AppSettings settings;
    settings.platform.dataFolder = dataFolder;
    settings.platform.assetsFolder = assets;
    settings.preferences = engine::PreferenceStorage::Memory;
    settings.analytics = engine::AnalyticsBackend::Recording;
    auto app = std::make_unique<engine::App>(settings, std::make_unique<engine::VirtualTimeSource>());
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterLevelComponents();
    RegisterToolsComponents();
    return app;
}

// Shoots the items and the preview of every room wanted and saves the pictures wanted into the assets'
// sprites; false when a room gave no pictures or a picture could not be saved.
bool ShootRooms(engine::App& app, const Request& request) {
    const fs::path sprites = app.GetPlatform().AssetsFolder() / "sprites";
    item_pictures::PictureStudio studio(app);
    int written = 0;
    bool failed = false;
    const auto saveIfWanted = [&](const item_pictures::Picture& picture) {
        if (request.Wanted(picture.key)) {
            const bool saved = Save(sprites, picture);
            failed = failed || !saved;
            written += saved ? 1 : 0;
        }
    };
    for (int room = 1; room <= RoomController::kRoomCount; ++room) {
        const std::string name = RoomController::RoomTemplate(room);
        if (!request.RoomWanted(name)) {
            continue;
        }
        const std::vector<item_pictures::Picture> items = studio.ShootItems(name);
        const std::optional<item_pictures::Picture> preview = studio.ShootPreview(name);
        failed = failed || items.empty() || !preview;
        for (const item_pictures::Picture& picture : items) {
            saveIfWanted(picture);
        }
        if (preview) {
            saveIfWanted(*preview);
        }
    }
    std::printf("%d pictures written\n", written);
    return !failed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Request> request = ReadArguments(argc, argv);
    if (!request) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    // The capture component's own files go into a data folder removed on every way out.
    std::string error;
    const std::unique_ptr<engine::ScratchFolder> scratch =
        engine::ScratchFolder::Create("item-pictures", error);
    if (!scratch) {
        std::fprintf(stderr, "item-pictures: no data folder: %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<engine::App> app = MakeApp(scratch->Path(), request->assets);
    const std::unique_ptr<engine::OffscreenSurface> surface =
        engine::OffscreenSurface::Create(error, engine::OffscreenSurface::Drawing::Reproducible);
    std::unique_ptr<engine::Renderer> renderer = surface ? engine::Renderer::Create({}, error) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "item-pictures: no offscreen renderer: %s\n", error.c_str());
        return 1;
    }
    // Only the capture cameras matter: the screen itself is one pixel.
    const engine::App::HookId hook =
        app->AddHook(engine::FrameStage::Render, [&] { renderer->Render(app->GetScene(), 1, 1); });
    const bool shot = ShootRooms(*app, *request);
    app->RemoveHook(hook);
    renderer.reset();
    return shot ? 0 : 1;
}
