#pragma once

#include <cstddef>
#include <vector>

#include "engine/gl/gpu_mesh.h"

namespace engine::gl {

// Queues from this one up are drawn after the opaque ones, blended, back to front.
inline constexpr int kTransparentQueue = 2500;
inline constexpr int kDefaultTransparentQueue = 3000;

// One thing to draw in the world: copies of a built-in mesh (`mesh` >= 0), or ready-made triangles.
struct WorldItem {
    int queue = 2000;
    bool transparent = false;
    float depth = 0;  // distance in front of the camera
    int mesh = -1;    // a PrimitiveMesh value; -1 for `vertices`
    int detail = 0;   // a MeshDetail value
    unsigned texture = 0;
    bool lit = false;
    // An opaque closed shape not mirrored: its faces turned away are hidden behind its others, so they
    // are not drawn at all.
    bool cullBackFaces = false;
    // An opaque thing large on screen (the ground, a hill, a wall): drawn after the other opaque ones,
    // so that where they stand in front of it the depth test leaves its pixels out instead of shading
    // them first and covering them after.
    bool backdrop = false;
    MeshInstance instance;
    std::vector<FlatVertex> vertices;
};

// Items next to each other in drawing order that go out in one draw call.
struct Batch {
    std::size_t first = 0;
    std::size_t count = 0;
};

// Puts items in drawing order: opaque before transparent; then by queue; opaque ones backdrops last,
// grouped by what they draw with (so that copies of one thing share a call) and near to far, transparent
// ones far to near.
void SortForDrawing(std::vector<WorldItem>& items);
// Runs of sorted items that draw with the same mesh, texture and lighting.
std::vector<Batch> GroupBatches(const std::vector<WorldItem>& items);

}  // namespace engine::gl
