/*
 * Turns a list of points into a curve that can be travelled at even speed, and starts a tween that
 * moves an object along it. The constructor samples the curve into short straight pieces and
 * records the running distance at each sample. A fraction of the whole length is then looked up in
 * those distances to give a position or a direction.
 */
#include "engine/tween/path_tween.h"

#include <algorithm>
#include <memory>

#include "engine/log/log.h"
#include "engine/math/float_math.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// Yields p1 at t = 0 and p2 at t = 1, so neighbouring segments meet at their shared point; p0 and
// p3 only bend the curve between.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

SampledPath::SampledPath(const std::vector<Vector3>& points) {
    if (points.empty()) {
        samples_.push_back(Vector3::Zero());
    } else {
        samples_.push_back(points.front());
    }
    // The check for an empty list keeps size() - 1 from wrapping around; with no points or one
    // point the loop is skipped and a single sample remains.
    const std::size_t last = points.empty() ? 0 : points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const Vector3 before = points[i == 0 ? 0 : i - 1];
        const Vector3 after = points[std::min(i + 2, last)];
        // Starts at 1 because the segment's first point is already the last sample stored. Three
        // points give 1 + 2 * 10 = 21 samples.
        for (int s = 1; s <= kSamplesPerSegment; ++s) {
            const float t = static_cast<float>(s) / kSamplesPerSegment;
            samples_.push_back(CatmullRom(before, points[i], points[i + 1], after, t));
        }
    }
    lengths_.reserve(samples_.size());
    lengths_.push_back(0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        lengths_.push_back(lengths_.back() + Vector3::Distance(samples_[i - 1], samples_[i]));
    }
}

std::size_t SampledPath::PieceAt(float fraction, float& along) const {
    along = 0.0f;
    if (samples_.size() < 2 || Length() <= 0.0f) {
        return 0;
    }
    const float distance = Clamp01(fraction) * Length();
    // Leaving out the first and last entries keeps piece + 1 a valid index. With lengths 0, 1, 3
    // and distance 3 the search ends at index 2, giving piece 1 and along (3 - 1) / 2 = 1.
    const auto upper = std::upper_bound(lengths_.begin() + 1, lengths_.end() - 1, distance);
    const auto piece = static_cast<std::size_t>(upper - lengths_.begin()) - 1;
    const float span = lengths_[piece + 1] - lengths_[piece];
    along = span > 0.0f ? (distance - lengths_[piece]) / span : 0.0f;
    return piece;
}

Vector3 SampledPath::PointAt(float fraction) const {
    float along = 0.0f;
    const std::size_t piece = PieceAt(fraction, along);
    if (piece + 1 >= samples_.size()) {
        return samples_[piece];
    }
    return Vector3::Lerp(samples_[piece], samples_[piece + 1], along);
}

Vector3 SampledPath::DirectionAt(float fraction) const {
    float along = 0.0f;
    const std::size_t piece = PieceAt(fraction, along);
    if (piece + 1 >= samples_.size()) {
        return Vector3::Zero();
    }
    return (samples_[piece + 1] - samples_[piece]).Normalized();
}

namespace tween {

TweenHandle PathTo(Transform& transform, const std::vector<Vector3>& points, float duration) {
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        LogError("No tween manager is running");
        return {};
    }
    // The callback outlives this call, so it holds the path by shared pointer; copying it does not
    // copy the samples.
    auto path = std::make_shared<const SampledPath>(points);
    return manager->StartDriven(
        transform,
        [path](Trackable& target, float progress) {
            auto& moved = static_cast<Transform&>(target);
            moved.SetPosition(path->PointAt(progress));
            const Vector3 direction = path->DirectionAt(progress);
            // A zero direction has no facing to offer, so the object keeps the rotation it has.
            if (direction.SqrMagnitude() > 0.0f) {
                moved.SetRotation(Quaternion::LookRotation(direction));
            }
        },
        duration);
}

}  // namespace tween
}  // namespace engine
