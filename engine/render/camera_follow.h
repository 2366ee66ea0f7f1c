#pragma once

#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

// Keeps its object (usually the main camera) trailing a target at a fixed offset.
//
// Before its first frame, with a target, `offset` becomes (own position - target position), so the
// placement the object starts in is the one it keeps. After the per-frame updates of every frame it
// moves from its world position towards (target position + `offset`) by the fraction
// `smoothing` x frame time, at most the whole way. Without a target (or once it is destroyed) it stays.
class CameraFollow final : public Behaviour {
public:
    static constexpr float kDefaultSmoothing = 50.0f;

    Ref<Transform> target;
    float smoothing = kDefaultSmoothing;
    Vector3 offset;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace engine
