#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center`, turned with the object.
class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};

    LocalShape Shape() const override { return {.kind = ShapeKind::Box, .center = center, .size = size}; }
};

}  // namespace engine
