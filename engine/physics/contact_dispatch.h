#pragma once

#include "engine/physics/collision.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;
class SceneObject;

// Tells the behaviours of one object about a contact that began. Each enabled behaviour active in the
// hierarchy hears of it once, in component order. A handler may destroy or deactivate anything: the
// behaviours and the other side are held weakly and checked before every call, and the dead or switched
// off are passed over. An exception from a handler is logged; the others still run.
class ContactDispatch {
public:
    static void TriggerEnter(SceneObject& receiver, const Ref<Collider>& other);
    static void CollisionEnter(SceneObject& receiver, const Collision& collision);

private:
    template <class Call>
    static void ToEachBehaviour(SceneObject& receiver, const Ref<Collider>& other, const char* what,
                                Call call);
};

}  // namespace engine
