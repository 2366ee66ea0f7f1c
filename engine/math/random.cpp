#include "engine/math/random.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// The generator's stream selector; any odd value works, this one is the customary default.
constexpr uint64_t kIncrement = (54ULL << 1) | 1ULL;
constexpr uint32_t kMax24 = (1U << 24) - 1;

}  // namespace

void Random::Seed(uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the low values that would make some residues one draw more likely than others.
    const uint32_t threshold = (0U - span) % span;
    uint32_t draw = NextUInt();
    while (draw < threshold) {
        draw = NextUInt();
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + draw % span);
}

float Random::Range(float min, float max) {
    const uint32_t u = NextUInt() >> 8;
    const float value = min + (max - min) * (static_cast<float>(u) / static_cast<float>(kMax24));
    // Rounding may land a hair outside the bounds.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

Vector2 Random::InsideUnitCircle() {
    while (true) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::OnUnitSphere() {
    // Rejection plus sqrt rather than sin/cos keeps results identical across math libraries.
    while (true) {
        const Vector3 p = InsideUnitSphere();
        if (p.SqrMagnitude() > 1e-4f) {
            return p.Normalized();
        }
    }
}

Quaternion Random::Rotation() {
    // A uniform point in the 4D unit ball, pushed out to its surface, is a uniform rotation.
    while (true) {
        const Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        const float sqrLength = Quaternion::Dot(q, q);
        if (sqrLength <= 1.0f && sqrLength > 1e-4f) {
            return q.Normalized();
        }
    }
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace engine
