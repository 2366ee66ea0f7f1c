#pragma once

#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/bounding_box.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape placed in the world: sizes already scaled, axes already rotated. Capsules are the
// points within `radius` of the segment from `segmentA` to `segmentB`; spheres are capsules whose segment
// is a point.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    std::array<Vector3, 3> axes{Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // box only
    Vector3 halfExtents;                                                               // box only
    float radius = 0;
    Vector3 segmentA;
    Vector3 segmentB;

    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 segmentA, Vector3 segmentB, float radius);

    BoundingBox Bounds() const;
    // Half the size of a box's bounds.
    Vector3 BoxExtents() const;
    // The same shape moved by `offset`.
    WorldShape Moved(Vector3 offset) const;
};

// Helpers shared by the contact tests and the queries.
Vector3 ClosestPointOnBox(const WorldShape& box, Vector3 point);
// Distance from the box's surface: positive outside, negative inside.
float SignedDistanceToBox(const WorldShape& box, Vector3 point);
// Half the length of the box's shadow on the unit `axis`.
float ProjectedRadius(const WorldShape& box, Vector3 axis);
// Parameter in [0, 1] of the point of segment a-b closest to `point`.
float ClosestOnSegment(Vector3 a, Vector3 b, Vector3 point);
// Parameters in [0, 1] of the closest points of segments p1-q1 and p2-q2.
void ClosestBetweenSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t);
// Parameter in [0, 1] of the point of segment a-b nearest the box, or deepest inside it when it crosses it.
float ClosestOnSegmentToBox(const WorldShape& box, Vector3 a, Vector3 b);

}  // namespace engine
