#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/level/money_stack.h"
#include "src/util/screen_resize.h"

namespace engine {
class Animator;
}

// The running character: steers sideways with the finger, turns its model into the drag, plays its
// animation states, carries the money stack and keeps the money label above it. It does not move
// forward; the track comes to it.
class PlayerController final : public MoneyStack {
public:
    float crosswiseSpeed = 1.0f;
    float lerpSpeed = 20.0f;
    float movingRange = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    engine::Ref<engine::Transform> pileUpParent;
    float pileUpHeight = 0.0f;
    engine::Ref<engine::Transform> cameraPos;
    engine::Ref<engine::Transform> cameraLookAt;
    // Carried by the template for the camera set-up; the controller does not move the camera.
    engine::Vector3 cameraPosOffset;
    engine::Vector3 cameraLookAtOffset;
    float moveForwardSpeed = 0.0f;
    // Bottom first; the last entry is the top bill.
    std::vector<engine::Ref<engine::SceneObject>> pileUpObjs;
    engine::Ref<engine::TextMesh> coinNumber;

    static engine::Camera* camera() { return engine::Camera::Main(); }

    void PileUp(std::string_view pileUpObjectPath) override;
    void CostMoney() override;
    // Stacks one bill per frame until the stack stands for the money counter.
    engine::Routine InitMoney();
    void ChangeAnimation(std::string_view animationName, float fixedTransitionDuration);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Steer();
    void UpdateMoneyLabel();

    bool _down = false;
    float _labelLowest = 0.0f;  // the money label's height over the feet in the template
    engine::Vector3 _downPos;
    ScreenResize _screenResize;  // the screen size _downPos is in
    engine::Ref<engine::Transform> _render;
    engine::Ref<engine::Animator> _animator;
};
