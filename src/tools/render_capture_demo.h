#pragma once

#include "engine/scene/behaviour.h"

// Developer key Space: the same screen capture as ScreenShot, with a shorter log line.
class RenderCaptureDemo : public engine::Behaviour {
protected:
    void Update() override;
};
