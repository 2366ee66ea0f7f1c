#pragma once

#include "engine/scene/behaviour.h"

// Draws the object's renderer in a chosen render queue (with a material of its own).
class SetMatRenderQueue : public engine::Behaviour {
public:
    int queue = 3002;

    void SetQueue();

protected:
    void Start() override { SetQueue(); }
};
