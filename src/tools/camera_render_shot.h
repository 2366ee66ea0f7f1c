#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"
#include "engine/templates/enum_names.h"

enum class ShotMode : std::int32_t {
    Active = 0,    // each object below the child "ActiveGos" in turn
    SkinMesh = 1,  // each mesh of `meshs` in turn on `skinmesh`
};

template <>
struct engine::EnumNames<ShotMode> {
    static constexpr std::pair<ShotMode, std::string_view> values[] = {{ShotMode::Active, "Active"},
                                                                       {ShotMode::SkinMesh, "SkinMesh"}};
};

// Makes icons: shows a series of objects (or meshes) one at a time to a camera that draws into
// `renderTexture`, and keeps each picture as a `shotSide` square PNG file (256 x 256 unless set) (named by
// its index, in the folder `path` below the data folder), a texture and a sprite. Each picture is taken 0.5
// seconds after its object is shown, so that the camera has drawn it.
class CameraRenderShot : public engine::Behaviour {
public:
    static constexpr int kShotSide = 256;
    static constexpr float kSettleSeconds = 0.5f;

    // By index of the series; index 0 of the Active series (the "ActiveGos" object itself) stays empty.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::vector<std::shared_ptr<engine::RenderTexture>> renderTextures;
    engine::Ref<engine::Camera> _camera;
    // The side of each picture, in pixels.
    int shotSide = kShotSide;
    // At least `shotSide` on each side; the shot is its bottom-left `shotSide` square.
    std::shared_ptr<engine::RenderTexture> renderTexture;
    ShotMode shotMode = ShotMode::Active;
    // Below the data folder.
    std::string path = "_Texture/UI/RenderShot";
    // "ActiveGos" first, then everything below it depth first, inactive objects included.
    std::vector<engine::Ref<engine::Transform>> objects;
    engine::Ref<engine::MeshRenderer> skinmesh;
    std::vector<engine::PrimitiveMesh> meshs;

    void StartShot();
    // Collects `objects`, makes the arrays (as long as the series) and the output folder.
    void Ready();
    // A series started by StartShot is still running (stays set when deactivation cuts the series off).
    bool Shooting() const { return shooting_; }

    std::filesystem::path Folder() const;

private:
    engine::Routine GetRenderTextureActive();
    engine::Routine GetRenderTextureMesh();
    // Keeps the picture of entry `index` and writes it to `fileName`; false when there is no picture to
    // take, which ends the series.
    bool Capture(std::size_t index, const std::string& fileName);

    bool shooting_ = false;
};
