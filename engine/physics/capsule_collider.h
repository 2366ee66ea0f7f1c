#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A rounded rod along the local axis `direction` (0 x, 1 y, 2 z), `height` long from end to end
// (caps included) and `radius` thick. A height below twice the radius gives a ball.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    LocalShape Shape() const override {
        LocalShape shape;
        shape.kind = ShapeKind::Capsule;
        shape.center = center;
        shape.radius = radius;
        shape.height = height;
        shape.direction = direction;
        return shape;
    }
};

}  // namespace engine
