#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/behaviour.h"

// Keeps a top-anchored widget clear of the status bar and camera cut-out of tall phones: it sits
// below its template place by the screen's top inset (DeviceInfo::SafeAreaTopShare of the canvas's
// height), following changes of the screen.
class SafeAreaTop : public engine::Behaviour {
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vector2 _placed;
    float _inset = -1.0f;
};
