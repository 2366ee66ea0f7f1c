#pragma once

#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"

class PlayerController;

// Anything that can sit on a player's money stack.
class ICanPileUp {
public:
    virtual ~ICanPileUp() = default;
    virtual void PileUp(PlayerController& playerController) = 0;
    virtual void Cost(PlayerController& playerController) = 0;
};

// One pooled bill of the money stack.
class PileUp_Money final : public engine::Behaviour, public ICanPileUp {
public:
    // Each bill adds this much to the stack's height.
    float objectHeight = 0.0f;
    // Local rotation of the bottom bill, in degrees.
    engine::Vector3 rotate;

    void PileUp(PlayerController& playerController) override;
    // Called on the top bill: it vanishes at once behind a leaving effect and goes back to its pool
    // two seconds later.
    void Cost(PlayerController& playerController) override;
};
