#pragma once

#include "engine/physics/collision.h"
#include "engine/scene/behaviour.h"

class PlayerController;

// Base of every track prop: recognises the character in a contact and reacts through `Execute`.
class PropBase : public engine::Behaviour {
public:
    // Deactivates the prop, so that it reacts once.
    virtual void Execute(PlayerController& playerController);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The last solid contact with the character, kept for the prop's reaction.
    engine::Collision _collision;
};
