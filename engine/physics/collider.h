#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/bounding_box.h"
#include "engine/physics/world_shape.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// What a collider is, in its object's own space before scaling.
struct LocalShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Vector3 size;  // box edge lengths
    float radius = 0;
    float height = 0;
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const LocalShape&) const = default;
};

// A shape that takes part in contacts and queries. It joins the current physics world when it becomes
// enabled on an active object and leaves it when that ends (disabled, deactivated or destroyed). Its
// fields are in the object's space: they follow the transform's position and rotation and scale with its
// lossy scale. A trigger reports contacts but does not push anything.
//
// A collider is a plain component with an enabled flag, not a behaviour: it has no per-frame work. The
// world hears of moved transforms by watching them (under a ColliderFrame, only the transforms between
// the collider and the frame, for moves against the frame); after changing a static collider's own
// fields (its size, say), call Refresh. Colliders that move with a rigid body are looked at every step
// anyway.
class Collider : public Component, private TransformWatcher, private LocalPlacementWatcher {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;
    // Which bit of a query's layer mask selects this collider: 0 to 31.
    int layer = 0;

    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;

    virtual LocalShape Shape() const = 0;

    struct Placement {
        WorldShape shape;
        BoundingBox bounds;
    };
    // The shape placed in the world as the transform stands now, and its bounds.
    Placement Placed() const {
        Placement placement;
        PlaceInto(Shape(), placement);
        return placement;
    }
    WorldShape ToWorld() const { return Placed().shape; }
    BoundingBox Bounds() const { return Placed().bounds; }

    // The rigid body this collider moves with: the nearest one on its object or above that is in the same
    // world. Null for a static collider or one outside any world.
    Rigidbody* AttachedRigidbody() const;

    // Has the world look at the collider again at its next step, after its fields were changed.
    void Refresh();

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    void OnTransformChanged(Transform& transform) override;
    void OnLocalPlacementChanged(Transform& transform) override;
    // Watches the collider's transform for any move (no frame), or the transforms from it up to the
    // frame's (exclusive) for moves against the frame.
    void Watch(const Transform* frame);
    void StopWatching();
    // Placed() for the shape `local`, which must be Shape().
    void PlaceInto(const LocalShape& local, Placement& placement) const;

    // What the last placement worked out from the rotation and scale. A collider carried along by a
    // moving parent keeps both, so placing it again only moves the shape to its new middle.
    struct Orientation {
        bool valid = false;
        LocalShape local;
        Quaternion rotation;
        Vector3 scale;
        WorldShape shape;  // placed at the last middle
        Vector3 extents;   // box: half the size of its bounds
        Vector3 offset;    // capsule: from its middle to the second end of its segment
    };

    PhysicsWorld* world_ = nullptr;
    // What the world last saw.
    const Transform* placement_ = nullptr;
    std::uint64_t seenStamp_ = 0;  // 0: not placed yet
    LocalShape seenShape_;
    mutable Orientation orientation_;
    int slot_ = -1;
    // Watched for moves against a frame: the transforms from this one up to the frame's, exclusive.
    std::vector<Transform*> chain_;
    bool watchingWorld_ = false;
    bool queued_ = false;    // waiting for the world to place it again
    bool findBody_ = false;  // and to find its body again
    bool enabled_ = true;
};

}  // namespace engine
