#pragma once

#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;

// Marks its object as a moving frame for the static colliders below it (those without a rigid body on
// the way up to it): they are filed in the frame's own space, so that moving the frame, a sliding track
// carrying its props, moves them all for nothing; only a collider that moves against the frame is filed
// again. Queries and the bodies' contacts look into each frame through its placement. Belongs to the
// current physics world while its object is active.
class ColliderFrame : public Component {
public:
    ~ColliderFrame() override;

    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
