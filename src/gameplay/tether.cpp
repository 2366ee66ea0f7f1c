#include "src/gameplay/tether.h"

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace {

// The line's own length along its up axis at scale 1.
constexpr float kLineLength = 2.0f;
constexpr float kShortest = 1e-4f;

}  // namespace

void Tether::LateUpdate() {
    if (!line || !from || !to) {
        return;
    }
    const engine::Vector3 start = from->Position();
    const engine::Vector3 end = to->Position();
    const engine::Vector3 span = end - start;
    const float length = span.Magnitude();
    if (length < kShortest) {
        return;
    }
    engine::Transform& drawn = *line;
    drawn.SetPositionAndRotation((start + end) * 0.5f,
                                 engine::Quaternion::FromToRotation(engine::Vector3::Up(), span / length));
    // The parent's scale (a grown runner carries the balloon at the finish) is taken out of the length.
    const float parentScale = drawn.Parent() ? drawn.Parent()->LossyScale().y : 1.0f;
    engine::Vector3 scale = drawn.LocalScale();
    scale.y = length / (kLineLength * (parentScale > kShortest ? parentScale : 1.0f));
    drawn.SetLocalScale(scale);
}
