#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

// Stretches a line (a thin cylinder, two units long in its own space, along its up axis) between two
// points every frame, after the animation and the trailing of the frame: a balloon's string from its
// knot to the hand that holds it, however the balloon lags and whatever pose the arm is in.
class Tether final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> line;
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;

protected:
    void LateUpdate() override;
};
