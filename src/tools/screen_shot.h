#pragma once

#include "engine/scene/behaviour.h"

// Developer key P: saves a capture of the screen into a folder named after the screen size.
class ScreenShot : public engine::Behaviour {
protected:
    void Update() override;
};
