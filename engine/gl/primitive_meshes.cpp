#include "engine/gl/primitive_meshes.h"

#include <cmath>

#include "engine/math/float_math.h"

namespace engine::gl {
namespace {

constexpr int kSegments = 24;  // around the round shapes
constexpr int kRings = 16;     // from pole to pole

// A flat four-cornered face, corners counter-clockwise as seen from the side its normal points to.
void AddFace(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({a, normal, {0, 0}});
    mesh.vertices.push_back({b, normal, {1, 0}});
    mesh.vertices.push_back({c, normal, {1, 1}});
    mesh.vertices.push_back({d, normal, {0, 1}});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

// A box centred on the origin, `h` below and above it on y and `w` on x and z.
MeshData Box(float w, float h) {
    MeshData mesh;
    AddFace(mesh, {-w, -h, -w}, {w, -h, -w}, {w, h, -w}, {-w, h, -w}, {0, 0, -1});
    AddFace(mesh, {w, -h, w}, {-w, -h, w}, {-w, h, w}, {w, h, w}, {0, 0, 1});
    AddFace(mesh, {-w, -h, w}, {-w, -h, -w}, {-w, h, -w}, {-w, h, w}, {-1, 0, 0});
    AddFace(mesh, {w, -h, -w}, {w, -h, w}, {w, h, w}, {w, h, -w}, {1, 0, 0});
    AddFace(mesh, {-w, h, -w}, {w, h, -w}, {w, h, w}, {-w, h, w}, {0, 1, 0});
    AddFace(mesh, {-w, -h, w}, {w, -h, w}, {w, -h, -w}, {-w, -h, -w}, {0, -1, 0});
    return mesh;
}

// Rows of vertices around the y axis, each row a radius at a height with its normal; rows joined in order.
struct Ring {
    float y;
    float radius;
    float normalY;  // the normal's y part; its outward part is sqrt(1 - normalY^2)
    float v;        // texture row
};

void AddRevolution(MeshData& mesh, const std::vector<Ring>& rings) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Ring& ring : rings) {
        const float outward = std::sqrt(std::max(0.0f, 1.0f - ring.normalY * ring.normalY));
        for (int s = 0; s <= kSegments; ++s) {
            const float u = static_cast<float>(s) / kSegments;
            const float angle = u * 2.0f * kPi;
            const float x = std::cos(angle);
            const float z = std::sin(angle);
            mesh.vertices.push_back({{x * ring.radius, ring.y, z * ring.radius},
                                     {x * outward, ring.normalY, z * outward},
                                     {u, ring.v}});
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            const std::uint32_t a = first + r * row + s;
            const std::uint32_t b = a + row;
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

// A disc at height y facing up (+1) or down (-1).
void AddCap(MeshData& mesh, float y, float radius, float facing) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, facing, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
        const float angle = static_cast<float>(s) / kSegments * 2.0f * kPi;
        const float x = std::cos(angle);
        const float z = std::sin(angle);
        mesh.vertices.push_back(
            {{x * radius, y, z * radius}, {0, facing, 0}, {0.5f + x * 0.5f, 0.5f + z * 0.5f}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

// Rings of a half sphere of `radius` centred at `centreY`, from its pole to its equator or back.
std::vector<Ring> Hemisphere(float centreY, float radius, bool top, float vFrom, float vTo) {
    std::vector<Ring> rings;
    const int count = kRings / 2;
    for (int i = 0; i <= count; ++i) {
        const float t = static_cast<float>(i) / count;  // 0 at the pole, 1 at the equator
        const float polar = t * kPi * 0.5f;
        const float ny = std::cos(polar) * (top ? 1.0f : -1.0f);
        rings.push_back({centreY + ny * radius, std::sin(polar) * radius, ny, Lerp(vFrom, vTo, t)});
    }
    if (!top) {
        return rings;
    }
    return {rings.rbegin(), rings.rend()};
}

MeshData Sphere() {
    MeshData mesh;
    std::vector<Ring> rings;
    for (int i = 0; i <= kRings; ++i) {
        const float t = static_cast<float>(i) / kRings;
        const float polar = t * kPi;
        const float ny = -std::cos(polar);
        rings.push_back({ny * 0.5f, std::sin(polar) * 0.5f, ny, t});
    }
    AddRevolution(mesh, rings);
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    AddRevolution(mesh, {{-1.0f, 0.5f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f}});
    AddCap(mesh, 1.0f, 0.5f, 1.0f);
    AddCap(mesh, -1.0f, 0.5f, -1.0f);
    return mesh;
}

MeshData Capsule() {
    MeshData mesh;
    std::vector<Ring> rings = Hemisphere(-0.5f, 0.5f, false, 0.0f, 0.25f);
    const std::vector<Ring> top = Hemisphere(0.5f, 0.5f, true, 0.75f, 1.0f);
    rings.insert(rings.end(), top.begin(), top.end());
    AddRevolution(mesh, rings);
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    AddFace(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    // Texture coordinates run along x and z rather than around the corners.
    mesh.vertices[0].uv = {0, 0};
    mesh.vertices[1].uv = {0, 1};
    mesh.vertices[2].uv = {1, 1};
    mesh.vertices[3].uv = {1, 0};
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    AddFace(mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return mesh;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Box(0.5f, 0.5f);
        case PrimitiveMesh::Sphere:
            return Sphere();
        case PrimitiveMesh::Cylinder:
            return Cylinder();
        case PrimitiveMesh::Capsule:
            return Capsule();
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Quad:
            return Quad();
        case PrimitiveMesh::Slab:
            return Box(0.5f, 0.05f);
    }
    return Box(0.5f, 0.5f);
}

}  // namespace engine::gl
