#pragma once

#include <vector>

#include "engine/gl/draw_list.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {
class Scene;
}

namespace engine::gl {

class Font;
class TextureCache;
class ViewFrustum;

// The camera a world pass draws for.
struct WorldView {
    Matrix4x4 worldToCamera;
    Vector3 right;  // world directions of the view, for camera-facing particles
    Vector3 up;
    // What the camera sees; null: everything is drawn.
    const ViewFrustum* frustum = nullptr;
    // Pixels on screen of one world unit across the view at a distance of one unit (perspective) or at
    // any distance (orthographic); picks how finely round shapes are drawn.
    float pixelsPerUnit = 1000.0f;
    bool orthographic = false;
    // The height of the view in pixels; opaque things whose box reaches a tenth of it from their centre
    // are backdrops (WorldItem::backdrop).
    float heightPixels = 1000.0f;
};

// Round shapes whose half-size on screen is below these many pixels are drawn with MeshDetail::Coarse
// and MeshDetail::Rough, whose facets are then still within about a pixel of the true outline.
inline constexpr float kCoarseBelowPixels = 40.0f;
inline constexpr float kRoughBelowPixels = 12.0f;

// Turns the scene's enabled renderers (meshes, sprites, 3D text, particle effects) on active objects
// into draw items, leaving out those wholly outside the view's frustum. Round shapes small on screen
// come in a coarser detail. Without a font, 3D text is
// skipped.
void CollectWorld(const Scene& scene, const WorldView& view, TextureCache& textures, Font* font,
                  std::vector<WorldItem>& items);

}  // namespace engine::gl
