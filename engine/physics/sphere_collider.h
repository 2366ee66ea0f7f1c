#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A ball of `radius` around `center`; the largest axis of the scale scales it.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    LocalShape Shape() const override {
        LocalShape shape;
        shape.kind = ShapeKind::Sphere;
        shape.center = center;
        shape.radius = radius;
        return shape;
    }
};

}  // namespace engine
