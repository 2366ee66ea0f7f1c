/*
 * Builds the shake as one tween sequence and ties it to the component being enabled or disabled.
 * With automatic shaking, enabling builds a fresh endless sequence and disabling pauses it and
 * resets the pose. Without it, both events discard the current shake and leave the pose alone. The
 * handle _seq is the only link to the running sequence, so it must be killed before it is
 * replaced.
 */
#include "src/ui/widgets/shake_button.h"

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

void ShakeButton::OnEnable() {
    if (isEnableAutoShake) {
        _DoShake(true);
    } else {
        DropShake();
    }
}

void ShakeButton::OnDisable() {
    if (isEnableAutoShake) {
        _StopShakeTween();
    } else {
        DropShake();
    }
}

void ShakeButton::_DoShake(bool isLoop) {
    // A held shake would otherwise stay in the tween manager for good, one more at every enable.
    _seq.Kill();
    engine::Transform& button = GetTransform();
    const auto swing = [&](float degrees, float duration) {
        return engine::tween::RotateToEuler(button, {0, 0, degrees}, duration).SetEase(engine::Ease::Linear);
    };
    _seq = engine::tween::NewSequence();
    // The first and last swings cover half the angle in half the time, which keeps the speed even:
    // with the defaults, 7 degrees in 0.05 s and 14 degrees in 0.1 s. The interval at the end is
    // the rest between loops.
    _seq.Append(engine::tween::ScaleTo(button, scaleTo, 0.3f).SetEase(engine::Ease::Linear))
        .Append(swing(-rotAng, rotDur * 0.5f))
        .Append(swing(rotAng, rotDur))
        .Append(swing(-rotAng, rotDur))
        .Append(swing(rotAng, rotDur))
        .Append(swing(-rotAng, rotDur))
        .Append(swing(rotAng, rotDur))
        .Append(swing(0, rotDur * 0.5f))
        .Append(engine::tween::ScaleTo(button, 1.0f, 0.1f).SetEase(engine::Ease::Linear))
        .AppendInterval(1.0f)
        .SetLoops(isLoop ? -1 : 1);
}

void ShakeButton::_StopShakeTween() {
    // Paused, not killed: the handle stays until the next _DoShake, DropShake or destruction ends
    // it.
    _seq.Pause();
    GetTransform().SetRotation(engine::Quaternion::Identity());
    GetTransform().SetLocalScale(engine::Vector3{1, 1, 1});
}

void ShakeButton::_RestartShakeTween() {
    if (_seq.IsActive()) {
        _seq.Restart();
    } else {
        _DoShake(true);
    }
}

void ShakeButton::DropShake() {
    _seq.Kill();
    // With the handle emptied, _RestartShakeTween builds a new sequence instead of replaying a
    // dead one.
    _seq = {};
}
