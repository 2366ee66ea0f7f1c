/*
 * These handlers each act only on the object passed in, never on the component's own object.
 * _AddRandomForce needs a rigid body, so a binding list must run _AddRigidBodyToGameObject before
 * it.
 */
#include "src/tools/receive_args_events.h"

#include "engine/math/random.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "src/util/game_object_extend.h"

void ReceiveArgsEvents::_AddRigidBodyToGameObject(engine::SceneObject& go) {
    GameObjectExtend::GetComponentOrAdd<engine::Rigidbody>(go);
}

void ReceiveArgsEvents::_DisableCollider(engine::SceneObject& go) {
    if (engine::Collider* collider = go.GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
    }
}

void ReceiveArgsEvents::_AddRandomForce(engine::SceneObject& go) {
    engine::Rigidbody* body = go.GetComponent<engine::Rigidbody>();
    if (!body) {
        return;
    }
    engine::Random& random = engine::Random::Shared();
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    // Normalizing keeps the push at kRandomForce whatever was drawn: x 0.3 and y 0.4 become (30,
    // 40, 0).
    body->AddForce(engine::Vector3{x, y, 0}.Normalized() * kRandomForce);
}
