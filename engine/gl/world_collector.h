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

// The camera a world pass draws for.
struct WorldView {
    Matrix4x4 worldToCamera;
    Vector3 right;  // world directions of the view, for camera-facing particles
    Vector3 up;
};

// Turns the scene's enabled renderers (meshes, sprites, 3D text, particle effects) on active objects
// into draw items. Without a font, 3D text is skipped.
void CollectWorld(const Scene& scene, const WorldView& view, TextureCache& textures, Font* font,
                  std::vector<WorldItem>& items);

}  // namespace engine::gl
