/*
 * A float triple handled by value, serving as position, direction, scale or box corner. The
 * direction helpers build on each other: SignedAngle takes its size from Angle and its sign from
 * Cross, and ProjectOnPlane subtracts what Project returns. Helpers that divide by a length first
 * branch off the case where it is zero. Angles are in degrees.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/float_math.h"
#include "engine/math/vector2.h"

namespace engine {

// Left-handed: +x right, +y up, +z forward.
struct Vector3 {
    // The zero defaults are relied on: the capsule code in collider.cpp default-constructs a
    // vector and sets only the component along its axis.
    float x = 0, y = 0, z = 0;

    // Spelled out so that Vector3(x, y, z) reads the same on every compiler (not all of them take
    // parenthesised initialisation of aggregates yet).
    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    static constexpr Vector3 FromXY(Vector2 v, float z = 0) { return {v.x, v.y, z}; }
    constexpr Vector2 XY() const { return {x, y}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return a -= b; }
    friend constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3 operator*(Vector3 v, float s) { return v *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v *= s; }
    friend constexpr Vector3 operator/(Vector3 v, float s) { return v /= s; }
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector too short to have a direction normalises to zero.
    Vector3 Normalized() const {
        const float length = Magnitude();
        return length > kEpsilon ? *this / length : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // The result is perpendicular to both inputs, changes sign when they are swapped and is
        // zero when they are parallel. (2, 0, 0) and (0, 3, 0) give (0, 0, 6).
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    // Unsigned, in degrees; 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to) {
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        // The limit applies to the product of both lengths, so two vectors of length 1e-8 (product
        // 1e-16) also give 0.
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        return std::acos(Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * kRadToDeg;
    }

    // Positive when turning from -> to is a positive rotation about axis (the sense of AngleAxis).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        const float angle = Angle(from, to);
        // Only the direction of axis counts, not its length. Forward to Right about Up has the
        // cross product (0, 1, 0), so the dot product is 1 and the result +90; Right to Forward
        // gives -90. The size is the full angle between the vectors, not the angle as seen along
        // axis. Opposite vectors have a zero cross product and give +180.
        return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
    }

    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqrLength = onNormal.SqrMagnitude();
        if (sqrLength < kEpsilon * kEpsilon) {
            return Zero();
        }
        // Dividing by the squared length means onNormal need not be unit: for (3, 4, 0) onto (2,
        // 0, 0) the factor is 6 / 4 = 1.5 and the result (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sqrLength);
    }
    // For a near-zero normal Project returns zero, so v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sqrLength = v.SqrMagnitude();
        // Comparing squares spares the root when v already fits, and a zero v leaves here before
        // the division.
        if (sqrLength <= maxLength * maxLength) {
            return v;
        }
        // (3, 4, 0) limited to 2.5 is scaled by 2.5 / 5 and becomes (1.5, 2, 0).
        return v * (maxLength / std::sqrt(sqrLength));
    }

    // Steps at most maxDistance towards target, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
        const Vector3 delta = target - current;
        const float distance = delta.Magnitude();
        if (distance <= maxDistance || distance == 0.0f) {
            return target;
        }
        return current + delta * (maxDistance / distance);
    }
};

}  // namespace engine
