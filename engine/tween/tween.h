#pragma once

// Tweens: values moved over time towards a target, with eases, delays, loops, ids and sequences.
//
// Every function here works on the current manager (`TweenManager::Current()`); without one it logs an
// error and hands back an inactive handle. A new tween uses `kDefaultEase` (OutQuad), plays once, and
// captures its start value when its delay has passed. Handles are safe to keep after the tween ended.
//
// What the game asks of tweens, and the calls that serve it:
//   bill popping onto the money stack      ScaleTo(bill, {0.5f, 0.5f, 0.5f}, 0.1f).SetEase(Ease::OutBack)
//   floating money text rising / sinking   MoveYTo(text, 0.2f, 0.2f).SetRelative()   (-0.2f to sink)
//   first-purchase camera showcase         MoveTo(camera, {-6.4f, 26.6f, 17.5f}, 0.5f).OnComplete(...), back
//                                          with MoveTo(camera, remembered, 1).OnComplete(...)
//   finish: growth, camera turn, offset    ScaleTo(player, 5, 2); LocalRotateToEuler(camera, {0, -20, 0}, 2);
//                                          FieldTo<&CameraFollow::offset>(follow, {19.42f, 13.2f, -53.3f}, 2)
//   side-to-side swinging prop             MoveXTo(t, left.x, d).SetEase(Ease::Linear).OnComplete(...), then
//                                          MoveXTo(t, right.x, d).SetEase(Ease::Linear).SetLoops(-1,
//                                          LoopType::Yoyo)
//   furniture growing into the room        ScaleTo(item, 1, 0.5f).SetEase(Ease::OutBack)
//   HUD hand hint                          Kill("HandTween"); LocalMoveXTo(hand, 150,
//   1).SetEase(Ease::Linear)
//                                          .SetLoops(-1, LoopType::Yoyo).SetId("HandTween")
//   HUD settings slides                    Kill("ShowSetting"); PropertyTo<anchored y get, set>(holder,
//   -162.5f,
//                                          0.2f).SetEase(Ease::OutBack).SetId("ShowSetting").OnComplete(...)
//   HUD room preview fly-in                ScaleTo(frame, 1, 0.5f) and PropertyTo<anchored position>(frame,
//                                          {-109.9f, -259.9f}, 0.5f), together
//   victory / fail panels                  PropertyTo<anchored y>(...).SetEase(Ease::OutBack / Ease::InBack);
//                                          ScaleTo(button, 0, 0.2f).OnComplete(hide); PropertyTo<image alpha>
//   landing coin pop and fade              ScaleTo(coin, 2, 0.3f); PropertyTo<image alpha>(image, 0, 0.3f)
//                                          .OnComplete(deactivate)
//   jumping UI element                     ScaleTo + PropertyTo<anchored y>, chained through OnComplete
//   shaking button                         NewSequence().Append(ScaleTo(...)).Append(RotateToEuler(...))...
//                                          .AppendInterval(1).SetLoops(-1); Pause(); Restart()
//   finish walk into the room             PathTo(player, points, 2).SetEase(Ease::Linear).OnComplete(...)
//                                          (engine/tween/path_tween.h)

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
