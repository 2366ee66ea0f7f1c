/*
 * Sends both trigger and solid contacts to Execute once a PlayerController is found on the touched
 * collider's object or above it, so the character's child colliders count too.
 */
#include "src/gameplay/prop_base.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "src/gameplay/player_controller.h"

void PropBase::Execute(PlayerController& /*playerController*/) {
    Object().SetActive(false);
}

void PropBase::OnTriggerEnter(engine::Collider& other) {
    if (auto* playerController = other.GetComponentInParent<PlayerController>()) {
        Execute(*playerController);
    }
}

void PropBase::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) {
        return;
    }
    if (auto* playerController = collision.collider->GetComponentInParent<PlayerController>()) {
        // Stored before Execute, so that an override can read this contact.
        _collision = collision;
        Execute(*playerController);
    }
}
