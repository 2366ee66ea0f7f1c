/*
 * Finds where a ray or a moving box first meets a box, sphere or capsule, giving the travel
 * distance, a point and a normal. RaycastShape and SweepBox choose a routine by the target's kind.
 * Box against box, and rays against boxes and spheres, are solved directly; capsule rays and
 * sweeps against rounded shapes search a signed distance with FirstZero. Directions must be unit
 * length, since travel along them is compared with maxDistance as a distance. A ray that starts
 * inside a shape misses it, while a sweep that starts in overlap hits at distance 0.
 */
#include "engine/physics/shape_queries.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/float_math.h"
#include "engine/math/golden_section.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Searches over a distance: the first (golden-section) finds the minimum of a convex function, the
// second (bisection) the first place where it reaches zero.
constexpr int kSearchSteps = 40;
// Below this speed along a unit axis the motion counts as running parallel to the faces, which
// avoids dividing by almost zero.
constexpr float kParallel = 1e-6f;

// The first t in [0, maxDistance] where the convex `f` (positive at 0) drops to zero, if it does.
template <class Distance>
std::optional<float> FirstZero(const Distance& f, float maxDistance) {
    // The range must be finite here, so callers shorten it with SearchReach first.
    const float lowest = GoldenSectionMinimum(f, 0.0f, maxDistance, kSearchSteps);
    if (f(lowest) > 0.0f) {
        return std::nullopt;
    }
    // From here f is positive at `outside` and not positive at `inside`. Convexity allows only one
    // crossing before the minimum, so halving the gap closes in on the first contact. Returning
    // `inside` gives a distance at which the shapes already touch.
    float outside = 0.0f;
    float inside = lowest;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float middle = (outside + inside) * 0.5f;
        (f(middle) > 0.0f ? outside : inside) = middle;
    }
    return inside;
}

// Negative inside the rounded shape, zero on its surface. Along a straight path it is convex, as
// FirstZero needs.
float SignedDistanceToSegment(Vector3 point, const WorldShape& rounded) {
    const float t = ClosestOnSegment(rounded.segmentA, rounded.segmentB, point);
    return Vector3::Distance(point, Vector3::LerpUnclamped(rounded.segmentA, rounded.segmentB, t)) -
           rounded.radius;
}

// How far a search along a ray or sweep needs to look: past the far side of both shapes.
float SearchReach(Vector3 from, float fromRadius, const WorldShape& target, float maxDistance) {
    // Half the segment plus the radius bounds the target around its centre. From 10 away, a
    // segment of length 2 with radius 0.5 gives a reach of 10 + 0 + 1.5 = 11.5, even when
    // maxDistance is infinite.
    const float targetRadius = Vector3::Distance(target.segmentA, target.segmentB) * 0.5f + target.radius;
    return std::fmin(maxDistance, Vector3::Distance(from, target.center) + fromRadius + targetRadius);
}

// Cuts the ray by the box's three pairs of faces; the ray is inside the box only while it is
// between all three pairs. The latest entry is the hit, and the axis that set it supplies the
// normal.
std::optional<ShapeHit> RayBox(const WorldShape& box, Vector3 origin, Vector3 direction, float maxDistance) {
    const Vector3 offset = origin - box.center;
    float enter = -kInfinity;
    float exit = kInfinity;
    Vector3 normal;
    for (int i = 0; i < 3; ++i) {
        const float o = Vector3::Dot(offset, box.axes[i]);
        const float d = Vector3::Dot(direction, box.axes[i]);
        const float e = box.halfExtents[i];
        if (std::fabs(d) < kParallel) {
            // A ray parallel to this pair of faces never crosses them, so it either misses
            // outright or the pair sets no limit.
            if (std::fabs(o) > e) {
                return std::nullopt;
            }
            continue;
        }
        // With o = -5, d = 1 and e = 1, near is 4 and far is 6. A negative d reverses the two,
        // hence the swap.
        float near = (-e - o) / d;
        float far = (e - o) / d;
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            normal = box.axes[i] * (d > 0.0f ? -1.0f : 1.0f);
        }
        exit = std::fmin(exit, far);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    // A negative entry means the ray starts inside the box or the box lies behind it.
    if (enter < 0.0f || enter > maxDistance) {
        return std::nullopt;
    }
    return ShapeHit{enter, origin + direction * enter, normal};
}

std::optional<ShapeHit> RaySphere(const WorldShape& sphere, Vector3 origin, Vector3 direction,
                                  float maxDistance) {
    const Vector3 m = origin - sphere.center;
    const float b = Vector3::Dot(m, direction);
    const float c = m.SqrMagnitude() - sphere.radius * sphere.radius;
    if (c <= 0.0f || b > 0.0f) {
        return std::nullopt;  // starts inside, or points away
    }
    // Solves t * t + 2bt + c = 0, which has no factor on t * t because the direction is unit
    // length. From 5 away, straight at a radius of 1: b = -5, c = 24, the discriminant is 1 and t
    // = 5 - 1 = 4.
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return std::nullopt;
    }
    // The smaller root is the entry. It is positive because c > 0 and b <= 0 at this point.
    const float t = -b - std::sqrt(discriminant);
    if (t > maxDistance) {
        return std::nullopt;
    }
    const Vector3 point = origin + direction * t;
    return ShapeHit{t, point, (point - sphere.center).Normalized()};
}

std::optional<ShapeHit> RayCapsule(const WorldShape& capsule, Vector3 origin, Vector3 direction,
                                   float maxDistance) {
    const auto distance = [&](float t) { return SignedDistanceToSegment(origin + direction * t, capsule); };
    // FirstZero needs a positive start, so a ray starting inside or on the surface is turned away
    // here.
    if (distance(0.0f) <= 0.0f) {
        return std::nullopt;
    }
    const auto t = FirstZero(distance, SearchReach(origin, 0.0f, capsule, maxDistance));
    if (!t) {
        return std::nullopt;
    }
    const Vector3 point = origin + direction * *t;
    const float s = ClosestOnSegment(capsule.segmentA, capsule.segmentB, point);
    const Vector3 axisPoint = Vector3::LerpUnclamped(capsule.segmentA, capsule.segmentB, s);
    return ShapeHit{*t, point, (point - axisPoint).Normalized()};
}

// Separating axes swept along the direction: on each axis the projections overlap during one interval of
// travel; the boxes meet where all intervals overlap.
std::optional<ShapeHit> SweepBoxBox(const WorldShape& box, Vector3 direction, float maxDistance,
                                    const WorldShape& target) {
    std::array<Vector3, 15> axes;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        axes[count++] = box.axes[i];
        axes[count++] = target.axes[i];
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vector3 cross = Vector3::Cross(box.axes[i], target.axes[j]);
            const float length = cross.Magnitude();
            // Nearly parallel edges give no usable cross product. The others are scaled to unit
            // length so that the speed test against kParallel means the same on every axis.
            if (length > 1e-5f) {
                axes[count++] = cross / length;
            }
        }
    }
    float enter = -kInfinity;
    float exit = kInfinity;
    Vector3 normal = -direction;
    for (int k = 0; k < count; ++k) {
        const Vector3 axis = axes[k];
        const float reach = ProjectedRadius(box, axis) + ProjectedRadius(target, axis);
        const float gap = Vector3::Dot(target.center - box.center, axis);
        const float speed = Vector3::Dot(direction, axis);
        if (std::fabs(speed) < kParallel) {
            if (std::fabs(gap) > reach) {
                return std::nullopt;
            }
            continue;
        }
        // The projections overlap while the remaining gap is within reach. A gap of 5, reach of 2
        // and speed of 1 overlap from t = 3 to t = 7.
        float near = (gap - reach) / speed;
        float far = (gap + reach) / speed;
        if (near > far) {
            std::swap(near, far);
        }
        // On a tie the earlier axis keeps the normal, so face axes win over edge pairs.
        if (near > enter) {
            enter = near;
            normal = axis * (speed > 0.0f ? -1.0f : 1.0f);
        }
        exit = std::fmin(exit, far);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    // A negative exit means the boxes only overlapped behind the start.
    if (exit < 0.0f || enter > maxDistance) {
        return std::nullopt;
    }
    // Already overlapping: there is no face of first contact, so the box centre and the reversed
    // direction stand in for point and normal.
    if (enter <= 0.0f) {
        return ShapeHit{0.0f, box.center, -direction};
    }
    const WorldShape arrived = box.Moved(direction * enter);
    return ShapeHit{enter, ClosestPointOnBox(target, arrived.center), normal};
}

std::optional<ShapeHit> SweepBoxRounded(const WorldShape& box, Vector3 direction, float maxDistance,
                                        const WorldShape& target) {
    // Deepest (or nearest) point of the target's segment relative to the box moved by t.
    const auto segmentPoint = [&](float t) {
        const WorldShape moved = box.Moved(direction * t);
        // A segment whose ends coincide is a single point, so the search along it is skipped.
        const float s = target.segmentA == target.segmentB
                            ? 0.0f
                            : ClosestOnSegmentToBox(moved, target.segmentA, target.segmentB);
        return std::pair{moved, Vector3::LerpUnclamped(target.segmentA, target.segmentB, s)};
    };
    const auto distance = [&](float t) {
        const auto [moved, point] = segmentPoint(t);
        return SignedDistanceToBox(moved, point) - target.radius;
    };
    if (distance(0.0f) <= 0.0f) {
        return ShapeHit{0.0f, box.center, -direction};
    }
    // The half diagonal is the radius of a sphere around the box, so the reach holds for any
    // orientation.
    const float halfDiagonal = box.halfExtents.Magnitude();
    const auto t = FirstZero(distance, SearchReach(box.center, halfDiagonal, target, maxDistance));
    if (!t) {
        return std::nullopt;
    }
    const auto [moved, point] = segmentPoint(*t);
    // Points from the target's segment towards the box. When the two points coincide there is no
    // such direction, and the reversed sweep direction is used instead.
    const Vector3 normal = (ClosestPointOnBox(moved, point) - point).Normalized();
    const Vector3 facing = normal == Vector3::Zero() ? -direction : normal;
    // Moving out from the segment by the radius puts the point on the target's rounded surface.
    return ShapeHit{*t, point + facing * target.radius, facing};
}

}  // namespace

std::optional<ShapeHit> RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction,
                                     float maxDistance) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, origin, direction, maxDistance);
        case ShapeKind::Sphere:
            return RaySphere(shape, origin, direction, maxDistance);
        case ShapeKind::Capsule:
            return RayCapsule(shape, origin, direction, maxDistance);
    }
    // Reached only if the kind holds none of the listed values; the shape then counts as missed.
    return std::nullopt;
}

std::optional<ShapeHit> SweepBox(const WorldShape& box, Vector3 direction, float maxDistance,
                                 const WorldShape& target) {
    // Spheres and capsules share one routine, as both are a segment with a radius.
    return target.kind == ShapeKind::Box ? SweepBoxBox(box, direction, maxDistance, target)
                                         : SweepBoxRounded(box, direction, maxDistance, target);
}

}  // namespace engine
