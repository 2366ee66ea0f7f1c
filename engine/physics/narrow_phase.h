#pragma once

#include <optional>

#include "engine/math/vector3.h"
#include "engine/physics/world_shape.h"

namespace engine {

// Where two shapes overlap: a point in the overlap, the unit normal pointing from b towards a (the way a
// has to move to get out), and how far it has to move.
struct ShapeContact {
    Vector3 point;
    Vector3 normal;
    float depth = 0;
};

// Touching shapes count as overlapping with depth 0.
std::optional<ShapeContact> FindContact(const WorldShape& a, const WorldShape& b);

}  // namespace engine
