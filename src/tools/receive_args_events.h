#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

// Operations for authoring-time event bindings (a scan completing, say) on the object they are handed.
class ReceiveArgsEvents : public engine::Behaviour {
public:
    static constexpr float kRandomForce = 50.0f;

    // An object that has a rigid body already keeps its one body.
    void _AddRigidBodyToGameObject(engine::SceneObject& go);
    void _DisableCollider(engine::SceneObject& go);
    // A push of kRandomForce in a random direction of the x-y plane; nothing without a rigid body.
    void _AddRandomForce(engine::SceneObject& go);
};
