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

// How finely round shapes are cut: Full (24 segments around) for those that are large on screen, Coarse
// (12 around, half the rings: a quarter of a sphere's triangles) for small or far ones, Rough (8 around,
// 6 rings: about a ninth) for those a few pixels across. Flat-sided shapes are the same in all.
enum class MeshDetail { Full, Coarse, Rough };
inline constexpr int kMeshDetailCount = 3;
inline constexpr MeshDetail kMeshDetails[kMeshDetailCount] = {MeshDetail::Full, MeshDetail::Coarse,
                                                              MeshDetail::Rough};

// The built-in shapes in the sizes MeshRenderer documents, with outward normals and no degenerate
// triangles.
MeshData BuildPrimitive(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);
// Whether the shape has coarser details with fewer triangles.
bool IsRound(PrimitiveMesh mesh);

}  // namespace engine::gl
