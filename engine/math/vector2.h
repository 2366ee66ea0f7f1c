/*
 * A pair of floats handled by value, with arithmetic and small geometric helpers. The binary
 * operators apply the compound ones to their own copy of an operand, so the caller's vectors stay
 * unchanged. Lengths are all derived from SqrMagnitude, and the helpers that need a root or an arc
 * cosine are not constexpr.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/float_math.h"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    // Spelled out so that Vector2(x, y) reads the same on every compiler (not all of them take
    // parenthesised initialisation of aggregates yet).
    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr float& operator[](int i) {
        // With NDEBUG defined the assert vanishes, and every index other than 0 then selects y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return a -= b; }
    friend constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return v *= s; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v *= s; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return v /= s; }
    // Exact per component: no tolerance, 0 equals -0, and a vector holding a NaN is unequal even
    // to itself.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector too short to have a direction normalises to zero.
    Vector2 Normalized() const {
        const float length = Magnitude();
        // (3, 4) has length 5 and becomes (0.6, 0.8). A NaN length fails the comparison and also
        // gives zero.
        return length > kEpsilon ? *this / length : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }

    // Unsigned, in degrees; 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        // Rounding can push the quotient just past 1 or -1, where acos returns NaN, hence the
        // clamp.
        return std::acos(Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * kRadToDeg;
    }

    // Steps at most maxDistance towards target, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
        const Vector2 delta = target - current;
        const float distance = delta.Magnitude();
        // The zero test matters when maxDistance is negative: without it, two equal points would
        // reach the division by 0 and yield NaN.
        if (distance <= maxDistance || distance == 0.0f) {
            return target;
        }
        // From (0, 0) to (10, 0) by 4, the factor is 0.4 and the result (4, 0).
        return current + delta * (maxDistance / distance);
    }
};

}  // namespace engine
