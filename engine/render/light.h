#pragma once

#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

// The scene's sun: lights every lit surface from one direction, the object's forward direction. The
// renderer uses the first enabled one on an active object; without one it uses the defaults below with
// the light falling straight down.
class Light final : public Behaviour {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    // What every lit surface gets wherever it faces, so that the side away from the sun is not black.
    Color ambientColor{0.45f, 0.45f, 0.45f, 1.0f};
};

}  // namespace engine
