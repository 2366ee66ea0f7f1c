#include "src/tools/camera_render_shot.h"

#include <cstdint>
#include <system_error>

#include "engine/assets/png.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"

namespace {

// The bottom-left `side` square of a picture whose rows run top to bottom.
std::vector<std::uint8_t> BottomLeftSquare(const engine::RenderTexture& texture, std::size_t side) {
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    const auto width = static_cast<std::size_t>(texture.Width());
    const auto height = static_cast<std::size_t>(texture.Height());
    std::vector<std::uint8_t> square;
    square.reserve(side * side * 4);
    for (std::size_t row = height - side; row < height; ++row) {
        const auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(row * width * 4);
        square.insert(square.end(), begin, begin + static_cast<std::ptrdiff_t>(side * 4));
    }
    return square;
}

}  // namespace

void CameraRenderShot::StartShot() {
    Ready();
    switch (shotMode) {
        case ShotMode::Active:
            StartRoutine(GetRenderTextureActive());
            break;
        case ShotMode::SkinMesh:
            StartRoutine(GetRenderTextureMesh());
            break;
    }
}

std::filesystem::path CameraRenderShot::Folder() const {
    const engine::Platform* platform = engine::Platform::Current();
    return (platform ? platform->DataFolder() : std::filesystem::path{}) / path;
}

void CameraRenderShot::Ready() {
    objects.clear();
    if (engine::Transform* root = GetTransform().Find("ActiveGos")) {
        for (engine::Transform* transform : root->Object().GetComponentsInChildren<engine::Transform>(true)) {
            objects.emplace_back(transform);
        }
    }
    // Sized by the series that runs, so that more meshes than objects cannot run past the end.
    const std::size_t count = shotMode == ShotMode::SkinMesh ? meshs.size() : objects.size();
    sprites.assign(count, nullptr);
    renderTextures.clear();
    for (std::size_t i = 0; i < count; ++i) {
        renderTextures.push_back(
            engine::RenderTexture::Create("RenderShot" + std::to_string(i), shotSide, shotSide));
    }
    std::error_code failed;
    std::filesystem::create_directories(Folder(), failed);
}

engine::Routine CameraRenderShot::GetRenderTextureActive() {
    if (objects.empty()) {
        engine::LogError("CameraRenderShot: no child \"ActiveGos\"");
        co_return;
    }
    shooting_ = true;
    // Entry 0 is the parent of all the others, and switching it off would hide them too. With
    // three objects below it, the files are 1.png to 3.png.
    for (std::size_t i = 1; i < objects.size(); ++i) {
        if (!objects[i]) {
            continue;
        }
        objects[i]->Object().SetActive(true);
        co_await engine::WaitSeconds{kSettleSeconds};
        if (!Capture(i, std::to_string(i) + ".png")) {
            break;
        }
        // Checked again because the object may have been destroyed during the wait.
        if (objects[i]) {
            objects[i]->Object().SetActive(false);
        }
    }
    // Reached after a break as well, so a failed capture also ends the shooting state.
    shooting_ = false;
}

engine::Routine CameraRenderShot::GetRenderTextureMesh() {
    if (!skinmesh) {
        engine::LogError("CameraRenderShot: no skinmesh");
        co_return;
    }
    shooting_ = true;
    // `skinmesh` is tested on each round, since the renderer may vanish during a wait. The last
    // mesh shown stays on it afterwards.
    for (std::size_t i = 0; i < meshs.size() && skinmesh; ++i) {
        skinmesh->mesh = meshs[i];
        co_await engine::WaitSeconds{kSettleSeconds};
        if (!Capture(i, std::to_string(i) + ".png")) {
            break;
        }
    }
    shooting_ = false;
}

bool CameraRenderShot::Capture(std::size_t index, const std::string& fileName) {
    if (!renderTexture) {
        engine::LogError("CameraRenderShot: no render texture");
        return false;
    }
    if (shotSide <= 0 || renderTexture->Width() < shotSide || renderTexture->Height() < shotSide) {
        const std::string side = std::to_string(shotSide);
        engine::LogError("CameraRenderShot: render texture " + renderTexture->Name() + " is smaller than " +
                         side + " x " + side);
        return false;
    }
    if (renderTexture->Pixels().empty()) {
        engine::LogError("CameraRenderShot: render texture " + renderTexture->Name() + " has not been drawn");
        return false;
    }
    std::vector<std::uint8_t> square = BottomLeftSquare(*renderTexture, static_cast<std::size_t>(shotSide));
    renderTextures[index]->SetPixels(square);
    const std::filesystem::path file = Folder() / fileName;
    std::string error;
    if (!engine::WritePng(file, shotSide, shotSide, square, error)) {
        engine::LogError("CameraRenderShot: " + file.string() + ": " + error);
    }
    sprites[index] = engine::Sprite::FromPixels(fileName, shotSide, shotSide, std::move(square));
    return true;
}
