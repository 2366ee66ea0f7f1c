/*
 * Builds world-space boxes, spheres and capsules and answers distance and closest-point questions
 * about them. Box work projects onto the three box axes and treats each one separately, which
 * holds only while those axes are unit length and perpendicular. The segment functions take bare
 * points and return parameters rather than positions, so a capsule's radius is left to the caller.
 * ClosestOnSegmentToBox relies on SignedDistanceToBox staying negative inside the box, which lets
 * its search tell one depth from another.
 */
#include "engine/physics/world_shape.h"

#include <cmath>
#include <limits>

#include "engine/math/float_math.h"
#include "engine/math/golden_section.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The signed distance to a convex shape is convex along a segment, so a golden-section search finds its
// minimum: the nearest point outside, the deepest inside.
constexpr int kSegmentSearchSteps = 40;

}  // namespace

float SignedDistanceToBox(const WorldShape& box, Vector3 point) {
    const Vector3 d = point - box.center;
    float outsideSqr = 0.0f;
    float inside = -kInfinity;  // the largest (least negative) distance below a face
    for (int i = 0; i < 3; ++i) {
        const float beyond = std::fabs(Vector3::Dot(d, box.axes[i])) - box.halfExtents[i];
        if (beyond > 0.0f) {
            outsideSqr += beyond * beyond;
        }
        inside = std::fmax(inside, beyond);
    }
    // With half extents of 1, an offset of (2, 2, 0) is 1 beyond on two axes and gives sqrt(2);
    // (0.5, 0, 0) is beyond on none and gives -0.5, the distance to the nearest face.
    return outsideSqr > 0.0f ? std::sqrt(outsideSqr) : inside;
}

float ProjectedRadius(const WorldShape& box, Vector3 axis) {
    // The absolute values pick the corner farthest along the axis without visiting all eight. An
    // axis that is not unit length scales the result.
    return std::fabs(Vector3::Dot(box.axes[0], axis)) * box.halfExtents.x +
           std::fabs(Vector3::Dot(box.axes[1], axis)) * box.halfExtents.y +
           std::fabs(Vector3::Dot(box.axes[2], axis)) * box.halfExtents.z;
}

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.axes = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
    shape.halfExtents = halfExtents;
    shape.segmentA = shape.segmentB = center;
    return shape;
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    // The one-point segment lets Bounds treat a sphere as a capsule, without a case of its own.
    shape.center = shape.segmentA = shape.segmentB = center;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Capsule(Vector3 segmentA, Vector3 segmentB, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = (segmentA + segmentB) * 0.5f;
    shape.segmentA = segmentA;
    shape.segmentB = segmentB;
    shape.radius = radius;
    return shape;
}

Vector3 WorldShape::BoxExtents() const {
    Vector3 extents;
    for (int i = 0; i < 3; ++i) {
        // Half extents of 1 turned 45 degrees about Up give about 1.414 on x and z, and 1 on y.
        extents[i] = std::fabs(axes[0][i]) * halfExtents.x + std::fabs(axes[1][i]) * halfExtents.y +
                     std::fabs(axes[2][i]) * halfExtents.z;
    }
    return extents;
}

BoundingBox WorldShape::Bounds() const {
    if (kind == ShapeKind::Box) {
        return BoundingBox::FromCenterExtents(center, BoxExtents());
    }
    const Vector3 r{radius, radius, radius};
    return {Vector3::Min(segmentA, segmentB) - r, Vector3::Max(segmentA, segmentB) + r};
}

WorldShape WorldShape::Moved(Vector3 offset) const {
    WorldShape moved = *this;
    moved.center += offset;
    moved.segmentA += offset;
    moved.segmentB += offset;
    return moved;
}

Vector3 ClosestPointOnBox(const WorldShape& box, Vector3 point) {
    const Vector3 d = point - box.center;
    Vector3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        const float e = box.halfExtents[i];
        // A point inside the box clamps to itself, so its distance to the result is zero and tells
        // nothing about depth.
        closest += box.axes[i] * Clamp(Vector3::Dot(d, box.axes[i]), -e, e);
    }
    return closest;
}

float ClosestOnSegment(Vector3 a, Vector3 b, Vector3 point) {
    const Vector3 ab = b - a;
    const float lengthSqr = ab.SqrMagnitude();
    // A segment this short would divide by nearly zero, so its start stands for all of it.
    return lengthSqr <= kEpsilon ? 0.0f : Clamp01(Vector3::Dot(point - a, ab) / lengthSqr);
}

void ClosestBetweenSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.SqrMagnitude();
    const float e = d2.SqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    if (a <= kEpsilon && e <= kEpsilon) {
        s = t = 0.0f;
        return;
    }
    if (a <= kEpsilon) {
        s = 0.0f;
        t = Clamp01(f / e);
        return;
    }
    const float c = Vector3::Dot(d1, r);
    if (e <= kEpsilon) {
        t = 0.0f;
        s = Clamp01(-c / a);
        return;
    }
    const float b = Vector3::Dot(d1, d2);
    const float denominator = a * e - b * b;  // zero for parallel segments: any s will do
    // Take (0,0,0)-(2,0,0) against (3,1,0)-(5,1,0): the denominator is 0, so s starts at 0 and t
    // comes out as -1.5. Clamping t to 0 moves the second point, so s is solved again as 6/4 and
    // clamped to 1, pairing the facing ends.
    s = denominator > kEpsilon ? Clamp01((b * f - c * e) / denominator) : 0.0f;
    t = (b * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
    }
}

float ClosestOnSegmentToBox(const WorldShape& box, Vector3 a, Vector3 b) {
    const auto distanceAt = [&](float t) {
        return SignedDistanceToBox(box, Vector3::LerpUnclamped(a, b, t));
    };
    const float middle = GoldenSectionMinimum(distanceAt, 0.0f, 1.0f, kSegmentSearchSteps);
    // The ends are where the search is weakest (the minimum often sits exactly there).
    float best = middle;
    float bestDistance = distanceAt(middle);
    for (const float end : {0.0f, 1.0f}) {
        const float distance = distanceAt(end);
        // Strictly less, so on a tie the searched point stays.
        if (distance < bestDistance) {
            best = end;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace engine
