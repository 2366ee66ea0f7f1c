#pragma once

#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

// Flies its object along the quadratic curve through three markers (start, control point, end) when
// the middle pointer button goes down. The markers' positions are taken once, when created.
class Bezier : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> trans;
    engine::Vector3 p0;
    engine::Vector3 p1;
    engine::Vector3 p2;
    // Curve parameter of the flight; above 1 while idle.
    float timer = 10.0f;
    // Seconds of one flight.
    float ztime = 1.0f;

    engine::Vector3 GetBezierPos(float t) const;

protected:
    void Awake() override;
    void Update() override;
};
