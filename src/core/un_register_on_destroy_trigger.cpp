/*
 * Keeps registration handles on a scene object and ends them when it is destroyed, in the destroy
 * handler or the destructor, whichever runs first.
 */
#include "src/core/un_register_on_destroy_trigger.h"

#include <utility>

namespace VellFramework {

UnRegisterOnDestroyTrigger::~UnRegisterOnDestroyTrigger() {
    UnRegisterAll();
}

void UnRegisterOnDestroyTrigger::AddUnRegister(std::shared_ptr<IUnRegister> unRegister) {
    // A null handle is dropped, so UnRegisterAll can call each entry unchecked.
    if (unRegister) {
        mUnRegisters.insert(std::move(unRegister));
    }
}

void UnRegisterOnDestroyTrigger::OnDestroy() {
    UnRegisterAll();
}

void UnRegisterOnDestroyTrigger::UnRegisterAll() {
    // Taken out first, so the destructor after a destroy handler finds nothing left to undo.
    const auto unRegisters = std::exchange(mUnRegisters, {});
    // The loop runs over the local set, so a handle added during an UnRegister call cannot disturb
    // it.
    for (const auto& unRegister : unRegisters) {
        unRegister->UnRegister();
    }
}

void UnRegisterExtension::UnRegisterWhenGameObjectDestroyed(std::shared_ptr<IUnRegister> unRegister,
                                                            engine::SceneObject& gameObject) {
    auto* trigger = gameObject.GetComponent<UnRegisterOnDestroyTrigger>();
    if (!trigger) {
        trigger = &gameObject.AddComponent<UnRegisterOnDestroyTrigger>();
    }
    trigger->AddUnRegister(std::move(unRegister));
}

}  // namespace VellFramework
