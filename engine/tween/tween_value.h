#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

namespace engine {

// Room for any tweened value, so that every tween has the same size and lives in one flat array.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

// How a value type is stored, blended and offset. Blends take eased fractions outside [0, 1] as they
// come (overshooting eases); rotations take the shorter way round.
template <class V>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static TweenValue Pack(float f) { return {{f, 0, 0, 0}}; }
    static float Unpack(const TweenValue& p) { return p.v[0]; }
    static float Blend(float a, float b, float t) { return a + (b - a) * t; }
    static float Offset(float start, float by) { return start + by; }
};

template <>
struct TweenTraits<Vector2> {
    static TweenValue Pack(Vector2 u) { return {{u.x, u.y, 0, 0}}; }
    static Vector2 Unpack(const TweenValue& p) { return {p.v[0], p.v[1]}; }
    static Vector2 Blend(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
    static Vector2 Offset(Vector2 start, Vector2 by) { return start + by; }
};

template <>
struct TweenTraits<Vector3> {
    static TweenValue Pack(Vector3 u) { return {{u.x, u.y, u.z, 0}}; }
    static Vector3 Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2]}; }
    static Vector3 Blend(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static Vector3 Offset(Vector3 start, Vector3 by) { return start + by; }
};

template <>
struct TweenTraits<Color> {
    static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    static Color Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2], p.v[3]}; }
    static Color Blend(Color a, Color b, float t) { return a + (b - a) * t; }
    static Color Offset(Color start, Color by) { return start + by; }
};

template <>
struct TweenTraits<Quaternion> {
    static TweenValue Pack(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
    static Quaternion Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2], p.v[3]}; }
    static Quaternion Blend(Quaternion a, Quaternion b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    // A relative rotation turns further by `by`, about the axes the start rotation already has.
    static Quaternion Offset(Quaternion start, Quaternion by) { return start * by; }
};

template <class V>
concept Tweenable = requires(V value, TweenValue packed) {
    { TweenTraits<V>::Pack(value) } -> std::same_as<TweenValue>;
    { TweenTraits<V>::Unpack(packed) } -> std::same_as<V>;
};

// What a tween does with its target, as plain functions: one table per kind of property, shared by
// every tween of that kind. No per-tween closures.
struct TweenOps {
    TweenValue (*read)(Trackable& target);
    void (*blend)(Trackable& target, const TweenValue& from, const TweenValue& to, float eased);
    void (*write)(Trackable& target, const TweenValue& value);
    TweenValue (*offset)(const TweenValue& start, const TweenValue& by);
};

// The tween table of one property of `Target`, reached through a getter and a setter known at compile
// time: member functions, free functions taking the target, or one data member (`Get` only).
template <class Target, Tweenable V, auto Get, auto Set>
struct PropertyTween {
    using Traits = TweenTraits<V>;

    static Target& As(Trackable& target) { return static_cast<Target&>(target); }
    static TweenValue Read(Trackable& target) { return Traits::Pack(V(std::invoke(Get, As(target)))); }
    static void Store(Trackable& target, const V& value) {
        if constexpr (std::is_member_object_pointer_v<decltype(Set)>) {
            std::invoke(Set, As(target)) = value;
        } else {
            std::invoke(Set, As(target), value);
        }
    }
    static void Blend(Trackable& target, const TweenValue& from, const TweenValue& to, float eased) {
        Store(target, Traits::Blend(Traits::Unpack(from), Traits::Unpack(to), eased));
    }
    static void Write(Trackable& target, const TweenValue& value) { Store(target, Traits::Unpack(value)); }
    static TweenValue Offset(const TweenValue& start, const TweenValue& by) {
        return Traits::Pack(Traits::Offset(Traits::Unpack(start), Traits::Unpack(by)));
    }

    static constexpr TweenOps kOps{&Read, &Blend, &Write, &Offset};
};

}  // namespace engine
