#pragma once

#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

// Swings its object's world x between two markers, without end.
class MoveAround final : public engine::Behaviour {
public:
    bool isOpen = false;
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;
    float speed = 1.0f;  // units per second
    // The markers' world positions when the component was created.
    engine::Vector3 leftPos;
    engine::Vector3 rightPos;

protected:
    void Awake() override;
};
