#pragma once

#include "engine/scene/behaviour.h"

// Slides the track towards the character while play is on.
class GroundMove final : public engine::Behaviour {
public:
    float moveSpeed = 4.0f;  // units per second

protected:
    void Awake() override;
    void Update() override;
};
