#pragma once

// Tweens: values moved over time towards a target, with eases, delays, loops, ids and sequences.
//
// Every function here works on the current manager (`TweenManager::Current()`); without one it logs an
// error and hands back an inactive handle. A new tween uses `kDefaultEase` (OutQuad), plays once, and
// captures its start value when its delay has passed. Handles are safe to keep after the tween ended.
//
// The game's tweens (money stack, floating texts, camera, finish, props, furniture, panels, coins) are
// found with `grep -rn 'tween::' src`.

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_value.h"

namespace engine::tween {

// World position, whole or one axis (the other axes follow whatever else moves the object).
TweenHandle MoveTo(Transform& transform, const Vector3& position, float duration);
TweenHandle MoveXTo(Transform& transform, float x, float duration);
TweenHandle MoveYTo(Transform& transform, float y, float duration);
TweenHandle MoveZTo(Transform& transform, float z, float duration);

// Position relative to the parent.
TweenHandle LocalMoveTo(Transform& transform, const Vector3& position, float duration);
TweenHandle LocalMoveXTo(Transform& transform, float x, float duration);
TweenHandle LocalMoveYTo(Transform& transform, float y, float duration);
TweenHandle LocalMoveZTo(Transform& transform, float z, float duration);

// Rotations take the shorter way round; Euler targets (degrees) are turned into rotations first.
TweenHandle RotateTo(Transform& transform, const Quaternion& rotation, float duration);
TweenHandle RotateToEuler(Transform& transform, const Vector3& degrees, float duration);
TweenHandle LocalRotateTo(Transform& transform, const Quaternion& rotation, float duration);
TweenHandle LocalRotateToEuler(Transform& transform, const Vector3& degrees, float duration);

// Local scale.
TweenHandle ScaleTo(Transform& transform, const Vector3& scale, float duration);
TweenHandle ScaleTo(Transform& transform, float uniformScale, float duration);

SequenceHandle NewSequence();

// See TweenManager::Kill and TweenManager::KillTweensOf; 0 without a manager.
int Kill(std::string_view id, bool complete = false);
int KillTweensOf(const Trackable& target, bool complete = false);

// The value type a getter yields for `Target`.
template <auto Get, class Target>
using PropertyValue = std::remove_cvref_t<std::invoke_result_t<decltype(Get), const Target&>>;

// Any property of a component or object, through a getter and a setter named at compile time:
// member functions (`&Rect::AnchoredPosition`, `&Rect::SetAnchoredPosition`) or free functions taking
// the target first. The value is a float, Vector2, Vector3, Color or Quaternion. Costs the same per frame
// as the transform tweens above, which are built the same way.
template <auto Get, auto Set, std::derived_from<Trackable> Target>
TweenHandle PropertyTo(Target& target, const PropertyValue<Get, Target>& end, float duration) {
    using V = PropertyValue<Get, Target>;
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        LogError("No tween manager is running");
        return {};
    }
    return manager->Start(target, PropertyTween<Target, V, Get, Set>::kOps, TweenTraits<V>::Pack(end),
                          duration);
}

// A public data member, e.g. `FieldTo<&CameraFollow::offset>(follow, offset, 2)`.
template <auto Field, std::derived_from<Trackable> Target>
requires std::is_member_object_pointer_v<decltype(Field)> TweenHandle
FieldTo(Target& target, const PropertyValue<Field, Target>& end, float duration) {
    return PropertyTo<Field, Field>(target, end, duration);
}

}  // namespace engine::tween
