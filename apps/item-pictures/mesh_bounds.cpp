/*
 * Measures the drawn shapes of an object so that a camera can frame them. ShapeCorners turns the
 * box of each mesh into points in the world, and CentreOf finds the middle of the box around such
 * points. Only the built-in shape and the transform count, not the pixels drawn.
 */
#include "apps/item-pictures/mesh_bounds.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace item_pictures {
namespace {

// Half the extent of each built-in shape in its own units.
engine::Vector3 HalfExtent(engine::PrimitiveMesh mesh) {
    // Cube, Sphere and a value not listed share the return below the switch. A Cylinder is 2 units
    // high and a Plane 10 wide.
    switch (mesh) {
        case engine::PrimitiveMesh::Cylinder:
        case engine::PrimitiveMesh::Capsule:
            return {0.5f, 1.0f, 0.5f};
        case engine::PrimitiveMesh::Plane:
            return {5.0f, 0.0f, 5.0f};
        case engine::PrimitiveMesh::Quad:
            return {0.5f, 0.5f, 0.0f};
        case engine::PrimitiveMesh::Slab:
            return {0.5f, 0.05f, 0.5f};
        case engine::PrimitiveMesh::Cube:
        case engine::PrimitiveMesh::Sphere:
            break;
    }
    return {0.5f, 0.5f, 0.5f};
}

}  // namespace

std::vector<engine::Vector3> ShapeCorners(const engine::SceneObject& object) {
    std::vector<engine::Vector3> corners;
    for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Vector3 half = HalfExtent(renderer->mesh);
        const engine::Transform& transform = renderer->GetTransform();
        for (const float x : {-half.x, half.x}) {
            for (const float y : {-half.y, half.y}) {
                for (const float z : {-half.z, half.z}) {
                    // Transforming the corners one by one takes rotation and scale into account.
                    // Flat shapes give coinciding points, which do no harm to a minimum or
                    // maximum.
                    corners.push_back(transform.TransformPoint({x, y, z}));
                }
            }
        }
    }
    return corners;
}

engine::Vector3 CentreOf(const std::vector<engine::Vector3>& points) {
    if (points.empty()) {
        return {};
    }
    // Starts from a real point, since starting from zero would stretch the box to the origin.
    // Points at x 1, 3 and 3 give 2, not their average.
    engine::Vector3 low = points.front();
    engine::Vector3 high = points.front();
    for (const engine::Vector3& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return (low + high) * 0.5f;
}

}  // namespace item_pictures
