#pragma once

#include <memory>
#include <unordered_set>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "src/core/un_register.h"

namespace VellFramework {

// Undoes the registrations tied to its scene object when that object is destroyed.
class UnRegisterOnDestroyTrigger final : public engine::Component {
public:
    // An object destroyed while inactive never runs its destroy handler, so the handles are also undone
    // here: no handler outlives the object it was tied to.
    ~UnRegisterOnDestroyTrigger() override;

    // A handle already held is not added twice.
    void AddUnRegister(std::shared_ptr<IUnRegister> unRegister);

protected:
    void OnDestroy() override;

private:
    void UnRegisterAll();

    std::unordered_set<std::shared_ptr<IUnRegister>> mUnRegisters;
};

class UnRegisterExtension {
public:
    UnRegisterExtension() = delete;

    // Ties `unRegister` to `gameObject` through the object's one trigger, adding the trigger if needed.
    static void UnRegisterWhenGameObjectDestroyed(std::shared_ptr<IUnRegister> unRegister,
                                                  engine::SceneObject& gameObject);
};

}  // namespace VellFramework
