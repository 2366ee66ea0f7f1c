/*
 * Puts a bill on the player's stack and takes it off again, updating the player's list and height
 * itself. PileUp enters the bill in the list first, then places it by what lies beneath. Cost
 * gives up the list entry and height at once but leaves the hidden object alive until a timer
 * returns it and its effect to the pool.
 */
#include "src/gameplay/pile_up_money.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "src/gameplay/player_controller.h"
#include "src/pools/object_pool_manager.h"
#include "src/timers/timer_extensions.h"

namespace {

constexpr float kPoppedScale = 0.5f;
constexpr float kPopSeconds = 0.1f;
constexpr float kEffectSeconds = 3.0f;
constexpr float kLeavingSeconds = 2.0f;

}  // namespace

void PileUp_Money::PileUp(PlayerController& playerController) {
    auto& stack = playerController.pileUpObjs;
    stack.emplace_back(&Object());
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        // Cost hides the renderer before the bill goes back to the pool, so a reused bill has to
        // be shown again.
        renderer->SetEnabled(true);
    }
    engine::Transform& transform = GetTransform();
    transform.SetParent(playerController.pileUpParent.Get());

    // Half the thickness is added before placing and half after, which puts the bottom bill's
    // origin mid-thickness: from height 0 with objectHeight 0.2, it sits at 0.1 and the total ends
    // at 0.2.
    const float half = objectHeight * 0.5f;
    playerController.pileUpHeight += half;
    transform.SetLocalScale(engine::Vector3::Zero());
    // The list already includes this bill, so size 1 means it is the bottom one, and size - 2 is
    // the index of the bill beneath.
    if (stack.size() == 1) {
        transform.SetLocalPosition({0, playerController.pileUpHeight, 0});
        transform.SetLocalEulerAngles(rotate);
    } else if (const engine::Ref<engine::SceneObject>& below = stack[stack.size() - 2]) {
        // Along the bill below, so that a tilted stack stays one leaning column.
        const engine::Transform& previous = below->GetTransform();
        transform.SetPosition(previous.Position() + previous.Up() * half);
        transform.SetRotation(previous.Rotation());
    }
    engine::tween::ScaleTo(transform, {kPoppedScale, kPoppedScale, kPoppedScale}, kPopSeconds)
        .SetEase(engine::Ease::OutBack);
    playerController.pileUpHeight += half;
}

void PileUp_Money::Cost(PlayerController& playerController) {
    auto* pools = VellFramework::ObjectPoolManager::VInstance();
    engine::Transform* effect = pools->Spawn("CostMoney", engine::Vector3::Zero(),
                                             engine::Quaternion::Identity(), &GetTransform(), kEffectSeconds);
    if (effect) {
        effect->SetEulerAngles({0, 180, 0});
    }

    auto& stack = playerController.pileUpObjs;
    if (const auto it = std::find(stack.begin(), stack.end(), &Object()); it != stack.end()) {
        stack.erase(it);
    }
    playerController.pileUpHeight -= objectHeight;
    // The bill vanishes at once; the effect shows it leaving.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        renderer->SetEnabled(false);
    }

    // Held as references and checked when the timer fires, since either object may be gone by
    // then.
    const engine::Ref<engine::SceneObject> leavingEffect = effect ? &effect->Object() : nullptr;
    const engine::Ref<engine::SceneObject> bill = &Object();
    VellFramework::TimerExtensions::AttachTimer(*this, kLeavingSeconds, [leavingEffect, bill] {
        auto* pools = VellFramework::ObjectPoolManager::VInstance();
        if (!pools) {
            return;
        }
        if (leavingEffect) {
            // The effect's own lifetime of three seconds outlasts this two-second delay, so it is
            // returned here, ahead of the bill that carries it.
            pools->DeSpawn(*leavingEffect);
        }
        if (bill) {
            pools->DeSpawn(*bill);
        }
    });
}
