#pragma once

#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "src/core/delegate.h"

// Reports every frame how far the held primary pointer moved since the previous frame, scaled to the
// interface's reference screen (engine::kReferenceResolution); (0, 0, 0) when it did not move or is not held.
class SlideGesture : public engine::Behaviour {
public:
    VellFramework::Delegate<void(engine::Vector3)> OnSlide;

protected:
    void Update() override;
    // A release missed while disabled must not turn into a jump when enabled again.
    void OnDisable() override;

private:
    void Report(engine::Vector3 movement) const;

    bool _down = false;
    engine::Vector3 _downPos;  // on the reference screen
};
