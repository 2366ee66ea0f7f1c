#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// A seeded PCG32 generator. Everything it returns is derived from its own integer stream with
// integer and IEEE-exact float steps, so a seed gives the same values with every compiler and library.
class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);

    uint32_t NextUInt();
    // Uniform over [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform over [min, max], both ends reachable.
    float Range(float min, float max);
    // Uniform over [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    // Uniformly distributed over all rotations.
    Quaternion Rotation();

    // The process-wide generator the game draws from; the app seeds it at start-up.
    static Random& Shared();

private:
    uint64_t state_ = 0;
};

}  // namespace engine
