#pragma once

#include "engine/math/vector3.h"

namespace engine {

// A rotation. Composition reads right to left: (a * b) * v == a * (b * v).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {}; }

    // Degrees about each axis, applied z first, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // A positive angle turns Forward towards Right about Up. A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Forward maps to `forward`, Up as close to `up` as possible. A zero forward gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The smallest rotation taking the direction of `from` to that of `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees of the rotation taking a to b.
    static float Angle(Quaternion a, Quaternion b);
    // All interpolations take the shorter way round.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegrees, never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Each angle in [0, 360); x is taken in [-90, 90] (as 0..90 or 270..360).
    Vector3 EulerAngles() const;
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    Quaternion Inverse() const;
    // Non-rotations (zero length) normalise to the identity.
    Quaternion Normalized() const;

    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

}  // namespace engine
