/*
 * Derives six planes from a view-projection matrix and tests boxes against them. For each plane
 * both tests add the box's reach to the signed value at its centre, and a negative sum means that
 * even the most inward corner is outside. The planes are not normalised: only the sign counts, and
 * normal, offset and reach all scale together.
 */
#include "engine/gl/view_frustum.h"

#include <cmath>

namespace engine::gl {
namespace {

Vector3 Column(const Matrix4x4& m, int col) {
    return {m(0, col), m(1, col), m(2, col)};
}

}  // namespace

ViewFrustum::ViewFrustum(const Matrix4x4& viewProjection) {
    // A point is in view when -w <= x, y, z <= w in clip space; each inequality is a plane of the rows.
    const auto row = [&](int r) {
        return std::array<float, 4>{viewProjection(r, 0), viewProjection(r, 1), viewProjection(r, 2),
                                    viewProjection(r, 3)};
    };
    const std::array<float, 4> w = row(3);
    int next = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<float, 4> a = row(axis);
        // Sign 1 gives w + a >= 0, the lower bound a >= -w; sign -1 gives w - a >= 0, the upper
        // bound.
        for (const float sign : {1.0f, -1.0f}) {
            planes_[next++] = {{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]},
                               w[3] + sign * a[3]};
        }
    }
}

bool ViewFrustum::MaySee(const Matrix4x4& localToWorld, const Vector3& halfExtent) const {
    const Vector3 centre = Column(localToWorld, 3);
    const Vector3 x = Column(localToWorld, 0) * halfExtent.x;
    const Vector3 y = Column(localToWorld, 1) * halfExtent.y;
    const Vector3 z = Column(localToWorld, 2) * halfExtent.z;
    for (const Plane& plane : planes_) {
        // How far the box reaches towards the plane's inside, from its centre.
        const float reach = std::abs(Vector3::Dot(plane.normal, x)) +
                            std::abs(Vector3::Dot(plane.normal, y)) + std::abs(Vector3::Dot(plane.normal, z));
        // A centre at -3 with reach 2 sums to -1 and is rejected; with reach 4 the box crosses the
        // plane and stays.
        if (Vector3::Dot(plane.normal, centre) + plane.offset + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

// The same test with the box's axes along the world's, so each dot product shrinks to one
// component. `halfExtent` must not be negative here, as its sign is not removed the way MaySee
// does it.
bool ViewFrustum::MaySeeWorldBox(const Vector3& centre, const Vector3& halfExtent) const {
    for (const Plane& plane : planes_) {
        const float reach = std::abs(plane.normal.x) * halfExtent.x +
                            std::abs(plane.normal.y) * halfExtent.y + std::abs(plane.normal.z) * halfExtent.z;
        if (Vector3::Dot(plane.normal, centre) + plane.offset + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::gl
