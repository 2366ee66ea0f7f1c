#pragma once

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_handle.h"

namespace engine {

// A Catmull-Rom curve through world points, sampled into straight pieces so that it can be travelled
// at constant speed. The end points serve as their own outer control points.
class SampledPath {
public:
    static constexpr int kSamplesPerSegment = 10;

    explicit SampledPath(const std::vector<Vector3>& points);

    float Length() const { return lengths_.back(); }
    // The point `fraction` of the length along, clamped to the ends.
    Vector3 PointAt(float fraction) const;
    // The direction of travel there; zero on a path of no length.
    Vector3 DirectionAt(float fraction) const;

private:
    // The piece holding `fraction` of the length, and how far along it.
    std::size_t PieceAt(float fraction, float& along) const;

    std::vector<Vector3> samples_;
    std::vector<float> lengths_;  // distance from the start to each sample
};

namespace tween {

// Moves the object along a curve through `points` (world space) in `duration` seconds at constant speed,
// turned to face its direction of travel. Eases, loops and handlers work as for any tween.
TweenHandle PathTo(Transform& transform, const std::vector<Vector3>& points, float duration);

}  // namespace tween
}  // namespace engine
