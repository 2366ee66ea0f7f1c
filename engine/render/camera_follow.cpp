/*
 * Records the starting gap to the target, then moves towards keeping it.
 */
#include "engine/render/camera_follow.h"

#include "engine/math/float_math.h"
#include "engine/time/time.h"

namespace engine {

void CameraFollow::Start() {
    if (target) {
        offset = GetTransform().Position() - target->Position();
    }
}

void CameraFollow::LateUpdate() {
    if (!target) {
        return;
    }
    Transform& transform = GetTransform();
    const Vector3 wanted = target->Position() + offset;
    // At smoothing 50, a 0.01 s frame closes half the remaining distance.
    transform.SetPosition(Vector3::Lerp(transform.Position(), wanted, smoothing * Time::DeltaTime()));
}

}  // namespace engine
