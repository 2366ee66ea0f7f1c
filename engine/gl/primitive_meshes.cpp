#include "engine/gl/primitive_meshes.h"

#include <cmath>
#include <utility>

#include "engine/math/float_math.h"

namespace engine::gl {
namespace {

// Cuts of a round shape: segments around it, rings from pole to pole.
struct Cuts {
    int segments;
    int rings;
};

Cuts CutsFor(MeshDetail detail) {
    switch (detail) {
        case MeshDetail::Full:
            break;
        case MeshDetail::Coarse:
            return {12, 8};
        case MeshDetail::Rough:
            return {8, 6};
    }
    return {24, 16};
}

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

void AddRevolution(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Ring& ring : rings) {
        const float outward = std::sqrt(std::max(0.0f, 1.0f - ring.normalY * ring.normalY));
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * 2.0f * kPi;
            const float x = std::cos(angle);
            const float z = std::sin(angle);
            mesh.vertices.push_back({{x * ring.radius, ring.y, z * ring.radius},
                                     {x * outward, ring.normalY, z * outward},
                                     {u, ring.v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        // At a pole a ring is one point: of the two triangles of each step only one has an area.
        const bool fromPole = rings[r].radius <= 0.0f;
        const bool toPole = rings[r + 1].radius <= 0.0f;
        for (std::uint32_t s = 0; s < row - 1; ++s) {
            const std::uint32_t a = first + r * row + s;
            const std::uint32_t b = a + row;
            if (!fromPole) {
                mesh.indices.insert(mesh.indices.end(), {a, b, a + 1});
            }
            if (!toPole) {
                mesh.indices.insert(mesh.indices.end(), {a + 1, b, b + 1});
            }
        }
    }
}

// A disc at height y facing up (+1) or down (-1).
void AddCap(MeshData& mesh, float y, float radius, float facing, int segments) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, facing, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        const float x = std::cos(angle);
        const float z = std::sin(angle);
        mesh.vertices.push_back(
            {{x * radius, y, z * radius}, {0, facing, 0}, {0.5f + x * 0.5f, 0.5f + z * 0.5f}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

// Rings of a half sphere of `radius` centred at `centreY`, from its pole to its equator or back.
std::vector<Ring> Hemisphere(float centreY, float radius, bool top, float vFrom, float vTo, int ringCount) {
    std::vector<Ring> rings;
    const int count = ringCount / 2;
    for (int i = 0; i <= count; ++i) {
        const float t = static_cast<float>(i) / count;  // 0 at the pole, 1 at the equator
        const float polar = t * kPi * 0.5f;
        const float ny = std::cos(polar) * (top ? 1.0f : -1.0f);
        // Exactly zero at the pole, so that the pole's empty triangles are recognised.
        rings.push_back(
            {centreY + ny * radius, i == 0 ? 0.0f : std::sin(polar) * radius, ny, Lerp(vFrom, vTo, t)});
    }
    if (!top) {
        return rings;
    }
    return {rings.rbegin(), rings.rend()};
}

MeshData Sphere(Cuts cuts) {
    MeshData mesh;
    std::vector<Ring> rings;
    for (int i = 0; i <= cuts.rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(cuts.rings);
        const float polar = t * kPi;
        const float ny = -std::cos(polar);
        const bool pole = i == 0 || i == cuts.rings;
        rings.push_back({ny * 0.5f, pole ? 0.0f : std::sin(polar) * 0.5f, ny, t});
    }
    AddRevolution(mesh, rings, cuts.segments);
    return mesh;
}

MeshData Cylinder(Cuts cuts) {
    MeshData mesh;
    AddRevolution(mesh, {{-1.0f, 0.5f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f}}, cuts.segments);
    AddCap(mesh, 1.0f, 0.5f, 1.0f, cuts.segments);
    AddCap(mesh, -1.0f, 0.5f, -1.0f, cuts.segments);
    return mesh;
}

MeshData Capsule(Cuts cuts) {
    MeshData mesh;
    std::vector<Ring> rings = Hemisphere(-0.5f, 0.5f, false, 0.0f, 0.25f, cuts.rings);
    const std::vector<Ring> top = Hemisphere(0.5f, 0.5f, true, 0.75f, 1.0f, cuts.rings);
    rings.insert(rings.end(), top.begin(), top.end());
    AddRevolution(mesh, rings, cuts.segments);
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

MeshData Shape(PrimitiveMesh mesh, Cuts cuts) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Box(0.5f, 0.5f);
        case PrimitiveMesh::Sphere:
            return Sphere(cuts);
        case PrimitiveMesh::Cylinder:
            return Cylinder(cuts);
        case PrimitiveMesh::Capsule:
            return Capsule(cuts);
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Quad:
            return Quad();
        case PrimitiveMesh::Slab:
            return Box(0.5f, 0.05f);
    }
    return Box(0.5f, 0.5f);
}

// Winds every triangle one way against the normals of its corners, as AddFace winds its faces, so that
// the faces turned away from the camera are the ones GL culls.
void WindAsFaces(MeshData& mesh) {
    for (std::size_t i = 0; i + 3 <= mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vector3 across = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (Vector3::Dot(across, a.normal + b.normal + c.normal) > 0.0f) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
}

}  // namespace

bool IsRound(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::Capsule;
}

MeshData BuildPrimitive(PrimitiveMesh mesh, MeshDetail detail) {
    MeshData data = Shape(mesh, CutsFor(detail));
    WindAsFaces(data);
    return data;
}

}  // namespace engine::gl
