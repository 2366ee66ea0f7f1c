#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh_renderer.h"

namespace engine::gl {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// How finely round shapes are cut: Full for those that are large on screen, Coarse (half the segments
// around, half the rings: a quarter of a sphere's triangles) for small or far ones. Flat-sided shapes
// are the same in both.
enum class MeshDetail { Full, Coarse };
inline constexpr int kMeshDetailCount = 2;

// The built-in shapes in the sizes MeshRenderer documents, with outward normals and no degenerate
// triangles.
MeshData BuildPrimitive(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);
// Whether the shape has a Coarse detail with fewer triangles.
bool IsRound(PrimitiveMesh mesh);

}  // namespace engine::gl
