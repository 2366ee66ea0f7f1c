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

// The built-in shapes in the sizes MeshRenderer documents, with outward normals.
MeshData BuildPrimitive(PrimitiveMesh mesh);

}  // namespace engine::gl
