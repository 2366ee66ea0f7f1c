/*
 * Finds the scene object that new panels are created under, or null without one.
 */
#include "src/ui/ui_manager.h"

#include "engine/scene/scene_object.h"

namespace VellFramework {

engine::Transform* UIManager::InterfaceRoot() const {
    engine::SceneObject* root = GetScene()->Find("[UI]");
    return root ? &root->GetTransform() : nullptr;
}

}  // namespace VellFramework
