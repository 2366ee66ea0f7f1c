#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/float_math.h"

namespace engine {

// Linear RGBA, each channel nominally in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // Spelled out so that Color(r, g, b) reads the same on every compiler (not all of them take
    // parenthesised initialisation of aggregates yet).
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "RRGGBB" or "RRGGBBAA", with or without a leading '#', any case.
    static std::optional<Color> FromHex(std::string_view text);
    // "RRGGBBAA", uppercase, channels clamped to [0, 1].
    std::string ToHex() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color Lerp(Color from, Color to, float t) {
        const float s = Clamp01(t);
        return from + (to - from) * s;
    }

    friend constexpr Color operator+(Color p, Color q) {
        return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
    }
    friend constexpr Color operator-(Color p, Color q) {
        return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
    }
    friend constexpr Color operator*(Color p, Color q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
