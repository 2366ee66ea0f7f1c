#pragma once

#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/scene_object.h"

namespace item_pictures {

// The world corners of the box around each shape drawn on the object and below it, inactive ones
// included.
std::vector<engine::Vector3> ShapeCorners(const engine::SceneObject& object);

// The centre of the box around `points` (the origin for none).
engine::Vector3 CentreOf(const std::vector<engine::Vector3>& points);

}  // namespace item_pictures
