#pragma once

#include <optional>

#include "engine/math/vector3.h"
#include "engine/physics/world_shape.h"

namespace engine {

// Where a ray or a sweep first meets a shape: the distance travelled, the point on the shape's surface
// and the surface normal there (facing back along the travel).
struct ShapeHit {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
};

// `direction` is a unit vector. A ray that starts inside a shape does not hit it.
std::optional<ShapeHit> RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction,
                                     float maxDistance);

// Sweeps `box` along the unit `direction`. A box that overlaps the target where it starts hits it at
// distance 0, with the normal facing back along the sweep and the point at the box's centre.
std::optional<ShapeHit> SweepBox(const WorldShape& box, Vector3 direction, float maxDistance,
                                 const WorldShape& target);

}  // namespace engine
