/*
 * Plays the ending once the runner reaches the finish. Execute stops the followers, reports the
 * win and starts the growth, the camera swing and the walk through the room, which all last
 * kWalkSeconds and run side by side. When the walk ends, its callback turns the character, starts
 * the victory animation and sets a timer for the victory panel.
 */
#include "src/gameplay/destination.h"

#include <algorithm>
#include <cmath>

#include "engine/math/float_math.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/tween.h"
#include "src/gameplay/follow.h"
#include "src/gameplay/level_parts.h"
#include "src/gameplay/player_controller.h"
#include "src/level/game_manager.h"
#include "src/level/room_controller.h"
#include "src/panel_manager/panel_faces.h"
#include "src/panel_manager/ui_manager.h"
#include "src/timers/timer_extensions.h"

namespace {

constexpr float kFarClip = 150.0f;
const engine::Vector3 kFacingCamera{0, 170, 0};

}  // namespace

void Destination::Execute(PlayerController& playerController) {
    // A second call must not report the win again or start rival tweens on the same character and
    // camera.
    if (_reached) {
        return;
    }
    _reached = true;
    for (Follow* follow : CurrentLevelParts<Follow>()) {
        if (!follow->IsEnabled()) {
            continue;
        }
        // With Follow off, a piece no longer moves by itself, so it is attached to the pile's
        // parent and is carried along on the walk. Pieces whose Follow was already off are left
        // where they are.
        follow->SetEnabled(false);
        if (playerController.pileUpParent) {
            follow->GetTransform().SetParent(playerController.pileUpParent.Get(), true);
        }
    }
    if (playerController.coinNumber) {
        playerController.coinNumber->SetEnabled(false);
    }
    VellFramework::GameManager::VInstance()->GameOver(true);
    playerController.ChangeAnimation("Walk", 0.1f);
    engine::Transform& character = playerController.GetTransform();
    engine::tween::ScaleTo(character, kGrownScale, kWalkSeconds);
    SwingCamera(playerController);

    // The path begins at the character's own position, so the walk starts without a jump. Empty
    // points are skipped, and without a room this is the only point.
    std::vector<engine::Vector3> path{character.Position()};
    RoomController* room = CurrentRoom();
    if (room) {
        for (const engine::Ref<engine::Transform>& point : room->playerPos) {
            if (point) {
                path.push_back(point->Position());
            }
        }
        if (room->effect) {
            room->effect->SetActive(true);
        }
    }
    Walk(playerController, path);
}

// Finds the vertical angle that shows the same width as 60 degrees does at 9:16, and never narrows
// the given one. At aspect 0.5625 that is 60 degrees; at 0.45 the tangent grows to about 0.722 and
// the result to about 71.6. At 0.75 only about 46.8 is needed, so a given 60 stays.
float Destination::WideViewFieldOfView(float fieldOfView, float aspect) {
    constexpr float kSideways = 9.0f / 16.0f;
    constexpr float kHalfViewAt60 = 0.57735027f;  // tan(30 degrees)
    if (aspect <= 0.0f) {
        return fieldOfView;
    }
    const float needed = 2.0f * std::atan(kHalfViewAt60 * kSideways / aspect) * engine::kRadToDeg;
    return std::max(fieldOfView, needed);
}

void Destination::SwingCamera(PlayerController& playerController) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        return;
    }
    camera->farClipPlane = kFarClip;
    engine::tween::FieldTo<&engine::Camera::fieldOfView>(
        *camera, WideViewFieldOfView(camera->fieldOfView, camera->Aspect()), kWalkSeconds);
    auto* follow = camera->GetComponent<engine::CameraFollow>();
    if (!follow) {
        follow = &camera->Object().AddComponent<engine::CameraFollow>();
    }
    engine::Transform& character = playerController.GetTransform();
    follow->target = &character;
    // The offset is taken from where the camera stands now, so following starts without a jump;
    // the tween below then carries it to the wide view. Setting it after that tween has started
    // would disturb the motion.
    follow->offset = camera->GetTransform().Position() - character.Position();
    engine::tween::LocalRotateToEuler(camera->GetTransform(), kWideViewTurn, kWalkSeconds);
    engine::tween::FieldTo<&engine::CameraFollow::offset>(*follow, kWideViewOffset, kWalkSeconds);
}

void Destination::Walk(PlayerController& playerController, const std::vector<engine::Vector3>& path) {
    // The victory panel shows once the walk is over: its pictures are read meanwhile, not in that frame.
    if (auto* panels = VellFramework::UIManager::VInstance()) {
        panels->ReadPanelAhead<VellFramework::VictoryScreen>();
    }
    const engine::Ref<PlayerController> player = &playerController;
    const engine::Ref<Destination> self = this;
    engine::tween::PathTo(playerController.GetTransform(), path, kWalkSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([player, self] {
            if (player) {
                player->GetTransform().SetLocalEulerAngles(kFacingCamera);
            }
            if (self) {
                // The timer belongs to this object and only delays the panel; the victory
                // animation below starts at once and can be seen before the panel appears.
                VellFramework::TimerExtensions::AttachTimer(*self, kPanelDelaySeconds, [] {
                    if (auto* panels = VellFramework::UIManager::VInstance()) {
                        panels->ShowPanel<VellFramework::VictoryScreen>(false);
                    }
                });
            }
            if (player) {
                player->ChangeAnimation("Victory", 0.1f);
            }
        });
}
