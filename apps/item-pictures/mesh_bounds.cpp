/*
 * Measures the shapes drawn by an object and those below it, for framing them in a picture. One
 * function collects box corners in world space, the other finds the middle of the box around such
 * points.
 */
#include "apps/item-pictures/mesh_bounds.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace item_pictures {

std::vector<engine::Vector3> ShapeCorners(const engine::SceneObject& object) {
    std::vector<engine::Vector3> corners;
    for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // The half extent is in the shape's own space; transforming all eight corners carries
        // rotation and scale along.
        const engine::Vector3 half = engine::PrimitiveHalfExtent(renderer->mesh);
        const engine::Transform& transform = renderer->GetTransform();
        for (const float x : {-half.x, half.x}) {
            for (const float y : {-half.y, half.y}) {
                for (const float z : {-half.z, half.z}) {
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
    // Starting from a point, not from zero, keeps the origin out of the box: x of 4 and 10 gives
    // 7, not 5.
    engine::Vector3 low = points.front();
    engine::Vector3 high = points.front();
    for (const engine::Vector3& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return (low + high) * 0.5f;
}

}  // namespace item_pictures
