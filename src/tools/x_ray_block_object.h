#pragma once

#include "engine/scene/behaviour.h"

// An object the X-ray view shows through: its renderer is drawn in the render queue `Queue`.
class XRayBlockObject : public engine::Behaviour {
public:
    int Queue = 0;

protected:
    void Start() override;
};
