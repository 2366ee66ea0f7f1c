#pragma once

#include "engine/scene/behaviour.h"

// Widens the view of the camera on its object on tall, narrow phones.
class CameraUnit final : public engine::Behaviour {
protected:
    void Start() override;
};
