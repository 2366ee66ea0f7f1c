/*
 * Turns one contact into calls on the receiver's behaviours. Both entry points wrap their handler
 * call in a lambda and pass it to ToEachBehaviour, which takes the list first, then checks both
 * sides and catches exceptions around every single call.
 */
#include "engine/physics/contact_dispatch.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace engine {

template <class Call>
void ContactDispatch::ToEachBehaviour(SceneObject& receiver, const Ref<Collider>& other, const char* what,
                                      Call call) {
    // Handlers may add or remove components: walk a weak copy of the list as it was.
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& component : receiver.Components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            behaviours.emplace_back(behaviour);
        }
    }
    for (const Ref<Behaviour>& behaviour : behaviours) {
        // Checked on each pass, since the previous handler may have destroyed the other side. The
        // lambdas dereference it, and with it gone no later behaviour can be told either.
        if (!other) {
            return;
        }
        if (!behaviour || !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        try {
            call(*behaviour);
        } catch (const std::exception& e) {
            // A handler may destroy its own object and then throw, so the path is asked for only
            // while the behaviour is alive.
            const std::string path = behaviour ? behaviour->Object().Path() : "a destroyed object";
            LogError(std::string(what) + " of " + path + " failed: " + e.what());
        }
    }
}

void ContactDispatch::TriggerEnter(SceneObject& receiver, const Ref<Collider>& other) {
    ToEachBehaviour(receiver, other, "OnTriggerEnter", [&other](Behaviour& b) { b.OnTriggerEnter(*other); });
}

void ContactDispatch::CollisionEnter(SceneObject& receiver, const Collision& collision) {
    ToEachBehaviour(receiver, collision.collider, "OnCollisionEnter",
                    [&collision](Behaviour& b) { b.OnCollisionEnter(collision); });
}

}  // namespace engine
