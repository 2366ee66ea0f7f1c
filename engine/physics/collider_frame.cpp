/*
 * Enters a collider frame into the current physics world when it is enabled, and takes it out on
 * disabling or destruction, so the world keeps no pointer to it.
 */
#include "engine/physics/collider_frame.h"

#include "engine/physics/physics_world.h"

namespace engine {

ColliderFrame::~ColliderFrame() {
    if (world_) {
        world_->Remove(*this);
    }
}

void ColliderFrame::SetEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        RefreshState();
    }
}

void ColliderFrame::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Add(*this);
    }
}

void ColliderFrame::OnDisable() {
    if (world_) {
        world_->Remove(*this);
    }
}

}  // namespace engine
