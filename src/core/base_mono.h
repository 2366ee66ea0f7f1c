#pragma once

#include "engine/scene/behaviour.h"
#include "src/core/update_base.h"

// A behaviour that signs up with the update dispatcher (`MonoManager`) while it is enabled and is
// then called in priority order, lower first.
class BaseMono : public engine::Behaviour, public IUpdateBase {
public:
    int priority = 0;  // set by the dispatcher when it signs this component up

    void OnUpdate(float) override {}
    void OnFixedUpdate(float) override {}
    void OnLateUpdate(float) override {}

protected:
    // Signs up with priority 100.
    void OnEnable() override;
    // Signs off, unless the dispatcher is already gone (during shutdown).
    void OnDisable() override;
};
