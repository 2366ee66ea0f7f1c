/*
 * Builds the ready-made transform tweens by handing PropertyTo a getter and setter pair as
 * template arguments. Whole positions, rotations and scales use the Transform members directly,
 * while single axes go through small adapters that read and write one component. The remaining
 * functions forward to the current manager, and cope with there being none.
 */
#include "engine/tween/tween.h"

namespace engine::tween {
namespace {

template <int Axis>
float PositionAxis(const Transform& transform) {
    return transform.Position()[Axis];
}
// Reads the whole position afresh on each write and replaces one component, so changes made to the
// other axes since the last write survive. Writing 5 to axis 1 of (1, 2, 3) gives (1, 5, 3).
template <int Axis>
void SetPositionAxis(Transform& transform, float value) {
    Vector3 position = transform.Position();
    position[Axis] = value;
    transform.SetPosition(position);
}

template <int Axis>
float LocalPositionAxis(const Transform& transform) {
    return transform.LocalPosition()[Axis];
}
// Same read, change and write as for the world position, but in the parent's space, so a moving
// parent still carries the object along.
template <int Axis>
void SetLocalPositionAxis(Transform& transform, float value) {
    Vector3 position = transform.LocalPosition();
    position[Axis] = value;
    transform.SetLocalPosition(position);
}

// Axis is 0, 1 or 2 for x, y or z. Being a template argument, it selects the adapters at compile
// time and the tween needs no stored axis.
template <int Axis>
TweenHandle MoveAxis(Transform& transform, float value, float duration) {
    return PropertyTo<&PositionAxis<Axis>, &SetPositionAxis<Axis>>(transform, value, duration);
}
template <int Axis>
TweenHandle LocalMoveAxis(Transform& transform, float value, float duration) {
    return PropertyTo<&LocalPositionAxis<Axis>, &SetLocalPositionAxis<Axis>>(transform, value, duration);
}

}  // namespace

TweenHandle MoveTo(Transform& transform, const Vector3& position, float duration) {
    return PropertyTo<&Transform::Position, &Transform::SetPosition>(transform, position, duration);
}
TweenHandle MoveXTo(Transform& transform, float x, float duration) {
    return MoveAxis<0>(transform, x, duration);
}
TweenHandle MoveYTo(Transform& transform, float y, float duration) {
    return MoveAxis<1>(transform, y, duration);
}
TweenHandle MoveZTo(Transform& transform, float z, float duration) {
    return MoveAxis<2>(transform, z, duration);
}

TweenHandle LocalMoveTo(Transform& transform, const Vector3& position, float duration) {
    return PropertyTo<&Transform::LocalPosition, &Transform::SetLocalPosition>(transform, position, duration);
}
TweenHandle LocalMoveXTo(Transform& transform, float x, float duration) {
    return LocalMoveAxis<0>(transform, x, duration);
}
TweenHandle LocalMoveYTo(Transform& transform, float y, float duration) {
    return LocalMoveAxis<1>(transform, y, duration);
}
TweenHandle LocalMoveZTo(Transform& transform, float z, float duration) {
    return LocalMoveAxis<2>(transform, z, duration);
}

TweenHandle RotateTo(Transform& transform, const Quaternion& rotation, float duration) {
    return PropertyTo<&Transform::Rotation, &Transform::SetRotation>(transform, rotation, duration);
}
// The angles become one rotation before the tween starts, so whole turns are lost: 370 degrees
// about an axis ends up as the same rotation as 10.
TweenHandle RotateToEuler(Transform& transform, const Vector3& degrees, float duration) {
    return RotateTo(transform, Quaternion::Euler(degrees), duration);
}
TweenHandle LocalRotateTo(Transform& transform, const Quaternion& rotation, float duration) {
    return PropertyTo<&Transform::LocalRotation, &Transform::SetLocalRotation>(transform, rotation, duration);
}
// Converts once up front as RotateToEuler does, but the result is relative to the parent.
TweenHandle LocalRotateToEuler(Transform& transform, const Vector3& degrees, float duration) {
    return LocalRotateTo(transform, Quaternion::Euler(degrees), duration);
}

TweenHandle ScaleTo(Transform& transform, const Vector3& scale, float duration) {
    return PropertyTo<&Transform::LocalScale, &Transform::SetLocalScale>(transform, scale, duration);
}
TweenHandle ScaleTo(Transform& transform, float uniformScale, float duration) {
    return ScaleTo(transform, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

// Without a manager the returned handle is empty, and calls chained onto it do nothing.
SequenceHandle NewSequence() {
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        LogError("No tween manager is running");
        return {};
    }
    return manager->StartSequence();
}

// Having no manager means there is nothing to end, so this returns 0 without logging an error,
// unlike NewSequence.
int Kill(std::string_view id, bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Kill(id, complete) : 0;
}

int KillTweensOf(const Trackable& target, bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->KillTweensOf(target, complete) : 0;
}

}  // namespace engine::tween
