#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

class LevelBehaviour;
class PlayerController;

// On the scene's main camera, which outlives the levels: the finish swings it to a wide view of the
// room and makes it follow the character, so each newly shown level gets the camera back as the scene
// set it up (placement, view, follow settings). The setup is taken at the camera's first late update,
// once every start-up handler of the scene (the tall-phone view among them) has had its say. While the
// run is on it pans sideways with the runner by half the runner's offset, so that a runner at the edge
// of the lane stays whole on a narrow portrait screen; it eases in whenever it takes the camera up.
class LevelCamera final : public engine::Behaviour {
protected:
    void LateUpdate() override;

private:
    void Capture();
    void Restore();
    // False when something else has the camera.
    bool PanWithRunner();

    bool _captured = false;
    bool _panning = false;  // the pan had the camera last frame
    float _easeFromX = 0;
    float _eased = 1;  // share of the ease onto the runner done

    engine::Vector3 _position;
    engine::Quaternion _rotation;
    float _fieldOfView = 60.0f;
    float _farClipPlane = 1000.0f;
    engine::Vector3 _followOffset;
    engine::Ref<LevelBehaviour> _level;
    engine::Ref<PlayerController> _runner;
};
