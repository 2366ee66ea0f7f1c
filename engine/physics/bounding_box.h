#pragma once

#include <cmath>

#include "engine/math/vector3.h"

namespace engine {

// An axis-aligned box in world space, as the broad phase and the queries see a collider.
struct BoundingBox {
    Vector3 min;
    Vector3 max;

    static BoundingBox FromCenterExtents(Vector3 center, Vector3 extents) {
        return {center - extents, center + extents};
    }

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
    bool IsFinite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
               std::isfinite(max.y) && std::isfinite(max.z);
    }

    // Touching boxes count as intersecting, so that resting contacts stay candidates.
    bool Intersects(const BoundingBox& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }

    BoundingBox Encapsulating(const BoundingBox& other) const {
        return {Vector3::Min(min, other.min), Vector3::Max(max, other.max)};
    }
};

}  // namespace engine
