#pragma once

#include <array>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine::gl {

// The six planes that bound what a camera sees, taken from its view-projection matrix (GL clip space).
// Answers whether a box may be seen; a box it cannot rule out counts as seen.
class ViewFrustum {
public:
    explicit ViewFrustum(const Matrix4x4& viewProjection);

    // A box of half-size `halfExtent` around the origin of a local space, placed by `localToWorld` (which
    // may rotate, scale and shear it).
    bool MaySee(const Matrix4x4& localToWorld, const Vector3& halfExtent) const;
    // A box with sides along the world axes.
    bool MaySeeWorldBox(const Vector3& centre, const Vector3& halfExtent) const;

private:
    struct Plane {
        Vector3 normal;  // points into the view
        float offset;
    };

    std::array<Plane, 6> planes_;
};

}  // namespace engine::gl
