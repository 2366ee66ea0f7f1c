#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

// Trails another object with a lag, taking its rotation.
class Follow final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> connectedBody;  // may be absent
    engine::Vector3 connectedBodyPos;
    engine::Quaternion connectedBodyRoa;
    // The larger, the slower the object catches up: it closes 1 / (height + 1) of the gap each frame.
    float height = 0.0f;
    float yOffset = 0.0f;

protected:
    void Update() override;
};
