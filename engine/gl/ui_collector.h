#pragma once

#include <vector>

#include "engine/gl/gpu_mesh.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/gui.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace engine::gl {

class Font;
class TextureCache;

// Interface triangles that go out in one draw call.
struct UiDraw {
    Matrix4x4 viewProjection;
    unsigned texture = 0;
    std::vector<FlatVertex> vertices;
};

// How a canvas in camera or world mode is seen: the view-projection of its camera.
struct UiCameraLookup {
    // Null camera: overlay.
    virtual Matrix4x4 ViewProjectionOf(const Camera* camera) const = 0;

protected:
    ~UiCameraLookup() = default;
};

// Every enabled canvas on an active object, lowest sorting order first and later canvases over earlier
// ones, each in drawing order (parents before children, earlier siblings first): the meshes of its
// graphics, and the glyphs of its texts. Consecutive graphics with one texture share a draw. Buttons tint
// their own object's graphics while pressed or not interactable.
void CollectUi(const Scene& scene, const UiCameraLookup& cameras, TextureCache& textures, Font* font,
               std::vector<UiDraw>& draws);

// The immediate-mode labels, over everything, in pixels from the top left of a `height`-pixel screen.
void CollectGui(const Gui& gui, const Matrix4x4& overlay, int height, TextureCache& textures, Font& font,
                std::vector<UiDraw>& draws);

}  // namespace engine::gl
