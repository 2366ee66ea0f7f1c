#include "src/gameplay/level_camera.h"

#include <algorithm>

#include "engine/math/float_math.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "src/gameplay/player_controller.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"

void LevelCamera::Capture() {
    _position = GetTransform().Position();
    _rotation = GetTransform().Rotation();
    if (const auto* camera = GetComponent<engine::Camera>()) {
        _fieldOfView = camera->fieldOfView;
        _farClipPlane = camera->farClipPlane;
    }
    if (const auto* follow = GetComponent<engine::CameraFollow>()) {
        _followOffset = follow->offset;
    }
}

// After the level manager's work of the frame, so that the level shown this frame starts right.
void LevelCamera::LateUpdate() {
    if (!_captured) {
        _captured = true;
        Capture();
    }
    const auto* levels = VellFramework::LevelManager::VInstance();
    LevelBehaviour* level = levels ? levels->currentLevel.Get() : nullptr;
    if (level && level != _level.Get()) {
        _level = level;
        _runner = level->GetComponentInChildren<PlayerController>();
        Restore();
    }
    _panning = levels && levels->Playing() && PanWithRunner();
}

// Each time the pan takes the camera up (play starting, a purchase showcase handing it back) it eases
// from where the camera stands onto the runner, rather than jumping to it in one frame.
bool LevelCamera::PanWithRunner() {
    constexpr float kShareOfRunnerOffset = 0.5f;
    constexpr float kEaseInSeconds = 0.5f;
    const auto* follow = GetComponent<engine::CameraFollow>();
    // A disabled follow or one with a target: a purchase showcase or the finish has the camera.
    if (!_runner || !follow || !follow->IsEnabled() || follow->target) {
        return false;
    }
    engine::Vector3 position = GetTransform().Position();
    if (!_panning) {
        _easeFromX = position.x;
        _eased = 0;
    }
    _eased = std::min(_eased + engine::Time::DeltaTime() / kEaseInSeconds, 1.0f);
    const float onRunner = _position.x + kShareOfRunnerOffset * _runner->GetTransform().Position().x;
    position.x = engine::SmoothStep(_easeFromX, onRunner, _eased);
    GetTransform().SetPosition(position);
    return true;
}

void LevelCamera::Restore() {
    if (auto* tweens = engine::TweenManager::Current()) {
        tweens->KillTweensOf(GetTransform());
    }
    GetTransform().SetPositionAndRotation(_position, _rotation);
    if (auto* camera = GetComponent<engine::Camera>()) {
        if (auto* tweens = engine::TweenManager::Current()) {
            tweens->KillTweensOf(*camera);  // the finish's widening of the view
        }
        camera->fieldOfView = _fieldOfView;
        camera->farClipPlane = _farClipPlane;
    }
    if (auto* follow = GetComponent<engine::CameraFollow>()) {
        if (auto* tweens = engine::TweenManager::Current()) {
            tweens->KillTweensOf(*follow);
        }
        follow->target = nullptr;
        follow->offset = _followOffset;
        follow->SetEnabled(true);
    }
}
