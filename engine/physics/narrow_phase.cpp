/*
 * Computes the contact between two placed shapes. FindContact picks a routine by kind: spheres and
 * capsules are both handled as a segment with a radius, so a pair with a rounded shape is reduced
 * to the nearest points and ends in SphereSphere or SphereBox, while two boxes go through the axis
 * test. Each pair routine returns nothing when the shapes are apart and otherwise a normal from
 * its second argument towards its first, so the order of arguments matters.
 */
#include "engine/physics/narrow_phase.h"

#include <cmath>
#include <limits>

#include "engine/math/float_math.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Below this length a cross product of two box edges gives no usable axis (the edges are parallel).
constexpr float kParallelEdges = 1e-5f;
// Edge axes win only when clearly shallower than a face axis: faces give steadier resting contacts.
constexpr float kFacePreference = 1.05f;

ShapeContact Flipped(ShapeContact contact) {
    contact.normal = -contact.normal;
    return contact;
}

// Centres 1.5 apart with radii 1 and 1 overlap by 0.5; the point then lies 1 - 0.25 = 0.75 from
// pb, in the middle of the overlap. Coinciding centres give no direction, so up stands in and the
// division is avoided.
std::optional<ShapeContact> SphereSphere(Vector3 pa, float ra, Vector3 pb, float rb) {
    const Vector3 d = pa - pb;
    const float reach = ra + rb;
    const float distanceSqr = d.SqrMagnitude();
    if (distanceSqr > reach * reach) {
        return std::nullopt;
    }
    const float distance = std::sqrt(distanceSqr);
    const Vector3 normal = distance > kEpsilon ? d / distance : Vector3::Up();
    const float depth = reach - distance;
    return ShapeContact{pb + normal * (rb - depth * 0.5f), normal, depth};
}

// Sphere a (centre p, radius r) against box b.
std::optional<ShapeContact> SphereBox(Vector3 p, float r, const WorldShape& box) {
    const Vector3 closest = ClosestPointOnBox(box, p);
    const Vector3 delta = p - closest;
    const float distanceSqr = delta.SqrMagnitude();
    if (distanceSqr > kEpsilon * kEpsilon) {
        if (distanceSqr > r * r) {
            return std::nullopt;
        }
        const float distance = std::sqrt(distanceSqr);
        return ShapeContact{closest, delta / distance, r - distance};
    }
    // The centre is inside the box: leave through the nearest face.
    const Vector3 d = p - box.center;
    // Take a half extent of 1 on every axis and a centre 0.8 along the first axis and 0 along the
    // others: toFace is 0.2 there. A sphere of radius 0.5 gets depth 0.7, and moved that far its
    // centre sits at 1.5, where it just touches the face.
    int axis = 0;
    float leastDepth = kInfinity;
    float side = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = Vector3::Dot(d, box.axes[i]);
        const float toFace = box.halfExtents[i] - std::fabs(along);
        if (toFace < leastDepth) {
            leastDepth = toFace;
            axis = i;
            side = Sign(along);
        }
    }
    const Vector3 normal = box.axes[axis] * side;
    return ShapeContact{p + normal * leastDepth, normal, r + leastDepth};
}

// A sphere or capsule a against a box b.
std::optional<ShapeContact> RoundedBox(const WorldShape& rounded, const WorldShape& box) {
    const float t = ClosestOnSegmentToBox(box, rounded.segmentA, rounded.segmentB);
    return SphereBox(Vector3::LerpUnclamped(rounded.segmentA, rounded.segmentB, t), rounded.radius, box);
}

std::optional<ShapeContact> RoundedRounded(const WorldShape& a, const WorldShape& b) {
    float s = 0.0f;
    float t = 0.0f;
    ClosestBetweenSegments(a.segmentA, a.segmentB, b.segmentA, b.segmentB, s, t);
    return SphereSphere(Vector3::LerpUnclamped(a.segmentA, a.segmentB, s), a.radius,
                        Vector3::LerpUnclamped(b.segmentA, b.segmentB, t), b.radius);
}

// Separating-axis test of two oriented boxes: the face normals of each and the cross products of their
// edges. The axis of least overlap gives the normal.
std::optional<ShapeContact> BoxBox(const WorldShape& a, const WorldShape& b) {
    enum class Owner { FaceOfA, FaceOfB, Edges };
    const Vector3 between = b.center - a.center;
    float bestOverlap = kInfinity;
    Vector3 bestAxis;
    Owner bestOwner = Owner::FaceOfA;

    // Returns false when the axis separates the boxes, which ends the whole search. Axes have to
    // be of unit length, or the overlaps along different axes could not be compared.
    auto test = [&](Vector3 axis, Owner owner) {
        const float overlap =
            ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(Vector3::Dot(between, axis));
        if (overlap < 0.0f) {
            return false;
        }
        // Against a best face overlap of 0.1, an edge overlap of 0.097 weighs 0.10185 and loses,
        // while 0.09 weighs 0.0945 and wins. The plain overlap is what gets stored, because it
        // becomes the depth.
        const float weighed = owner == Owner::Edges ? overlap * kFacePreference : overlap;
        if (weighed < bestOverlap) {
            bestOverlap = overlap;
            bestAxis = axis;
            bestOwner = owner;
        }
        return true;
    };

    for (int i = 0; i < 3; ++i) {
        if (!test(a.axes[i], Owner::FaceOfA) || !test(b.axes[i], Owner::FaceOfB)) {
            return std::nullopt;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vector3 cross = Vector3::Cross(a.axes[i], b.axes[j]);
            const float length = cross.Magnitude();
            if (length > kParallelEdges && !test(cross / length, Owner::Edges)) {
                return std::nullopt;
            }
        }
    }
    // The vector between runs from a to b, and the normal has to run the other way.
    const Vector3 normal = Vector3::Dot(between, bestAxis) > 0.0f ? -bestAxis : bestAxis;
    Vector3 point;
    switch (bestOwner) {
        case Owner::FaceOfA:
            point = ClosestPointOnBox(a, b.center);
            break;
        case Owner::FaceOfB:
            point = ClosestPointOnBox(b, a.center);
            break;
        case Owner::Edges:
            point = (ClosestPointOnBox(a, b.center) + ClosestPointOnBox(b, a.center)) * 0.5f;
            break;
    }
    return ShapeContact{point, normal, bestOverlap};
}

}  // namespace

std::optional<ShapeContact> FindContact(const WorldShape& a, const WorldShape& b) {
    const bool aIsBox = a.kind == ShapeKind::Box;
    const bool bIsBox = b.kind == ShapeKind::Box;
    if (aIsBox && bIsBox) {
        return BoxBox(a, b);
    }
    if (bIsBox) {
        return RoundedBox(a, b);
    }
    if (aIsBox) {
        // RoundedBox wants the rounded shape first, so the normal it returns points from a to b
        // and has to be turned round for the caller.
        const auto contact = RoundedBox(b, a);
        return contact ? std::optional(Flipped(*contact)) : std::nullopt;
    }
    return RoundedRounded(a, b);
}

}  // namespace engine
