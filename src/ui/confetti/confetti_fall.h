#pragma once

#include <vector>

#include "engine/math/vector2.h"
#include "engine/scene/behaviour.h"

// Lets the pieces under its rectangle (its children, anchored at its top) fall through it, swaying and
// spinning, each at a pace of its own, coming back in at the top once below the bottom. Every showing starts
// them over from their template places.
class ConfettiFall : public engine::Behaviour {
public:
    float fallSpeed = 260.0f;  // canvas units a second, for the slowest piece
    float sway = 24.0f;        // canvas units to either side
    float spin = 200.0f;       // degrees a second

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        engine::Vector2 start;
        float startAngle = 0.0f;
    };
    std::vector<Piece> _pieces;
    float _time = 0.0f;
};
