#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Columns of a rotation matrix: where Right, Up and Forward end up.
struct Basis {
    Vector3 right, up, forward;
};

Quaternion FromBasis(const Basis& b) {
    // Pick the largest diagonal term to keep the square root well away from zero.
    const float m00 = b.right.x, m11 = b.up.y, m22 = b.forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(b.up.z - b.forward.y) / s, (b.forward.x - b.right.z) / s, (b.right.y - b.up.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (b.up.x + b.right.y) / s, (b.forward.x + b.right.z) / s, (b.up.z - b.forward.y) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(b.up.x + b.right.y) / s, 0.25f * s, (b.forward.y + b.up.z) / s, (b.forward.x - b.right.z) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(b.forward.x + b.right.z) / s, (b.forward.y + b.up.z) / s, 0.25f * s, (b.right.y - b.up.x) / s};
    }
    return q.Normalized();
}

// Some unit vector perpendicular to v (v is unit length).
Vector3 AnyPerpendicular(Vector3 v) {
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    return Vector3::Cross(v, other).Normalized();
}

float WrapDegrees(float degrees) {
    const float wrapped = Repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) {
        return Identity();
    }
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) {
        return Identity();
    }
    Vector3 right = Vector3::Cross(up, f);
    // An up along forward (or zero) says nothing about roll; keep the turn minimal instead.
    if (right.SqrMagnitude() < 1e-12f) {
        return FromToRotation(Vector3::Forward(), f);
    }
    right.Normalize();
    return FromBasis({right, Vector3::Cross(f, right), f});
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) {
        return Identity();
    }
    const float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        const Vector3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // atan2 of the relative rotation stays accurate for tiny angles, where acos of a dot would not.
    const Quaternion r = a.Inverse() * b;
    const float sine = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sine, std::fabs(r.w)) * kRadToDeg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    const float s = Clamp01(t);
    if (Dot(a, b) < 0.0f) {
        b = Negated(b);
    }
    return Quaternion{a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s,
                      a.w + (b.w - a.w) * s}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        b = Negated(b);
        cosine = -cosine;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations: the sine below would vanish, and a straight blend is exact enough.
    if (cosine < 0.9995f) {
        const float theta = std::acos(cosine);
        const float sine = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sine;
        wb = std::sin(t * theta) / sine;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // Matrix terms of R = Ry * Rx * Rz that isolate each angle.
    const float m02 = 2.0f * (q.x * q.z + q.y * q.w);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.z * q.w);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.x * q.w);
    // cos(x) from the terms it scales; atan2 keeps x accurate near +-90 where asin would not.
    const float cosX = std::hypot(m10, m11);
    const float xRad = std::atan2(-m12, cosX);
    float yRad = 0.0f;
    float zRad = 0.0f;
    if (cosX > 1e-5f) {
        yRad = std::atan2(m02, m22);
        zRad = std::atan2(m10, m11);
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.y * q.w);
        yRad = std::atan2(-m20, m00);
    }
    return {WrapDegrees(xRad * kRadToDeg), WrapDegrees(yRad * kRadToDeg), WrapDegrees(zRad * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    if (q.w < 0.0f) {
        q = Negated(q);
    }
    const float sine = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = 2.0f * std::atan2(sine, q.w) * kRadToDeg;
    axis = sine > 1e-6f ? Vector3{q.x / sine, q.y / sine, q.z / sine} : Vector3::Right();
}

Quaternion Quaternion::Inverse() const {
    const float sqrLength = Dot(*this, *this);
    if (sqrLength == 0.0f) {
        return Identity();
    }
    return {-x / sqrLength, -y / sqrLength, -z / sqrLength, w / sqrLength};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < kEpsilon) {
        return Identity();
    }
    return {x / length, y / length, z / length, w / length};
}

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // q v q^-1 expanded for a unit q: v + 2w(u x v) + 2u x (u x v).
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

}  // namespace engine
