#pragma once

#include <cstdint>

#include "engine/math/vector3.h"
#include "engine/physics/bounding_box.h"
#include "engine/physics/world_shape.h"
#include "engine/scene/behaviour.h"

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
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;

    virtual LocalShape Shape() const = 0;
    // The shape placed in the world as the transform stands now.
    WorldShape ToWorld() const;
    BoundingBox Bounds() const { return ToWorld().Bounds(); }

    // The rigid body this collider moves with: the nearest one on its object or above that is in the same
    // world. Null for a static collider or one outside any world.
    Rigidbody* AttachedRigidbody() const;

protected:
    void OnEnable() final;
    void OnDisable() final;
    // Tells the world when the collider moved or its fields changed, so that steps need not ask every one.
    void FixedUpdate() final;

private:
    friend class PhysicsWorld;

    bool ChangedSinceSeen() const;

    PhysicsWorld* world_ = nullptr;
    // What the world last saw, kept here so that the check each step touches only this collider and its
    // transform.
    const Transform* placement_ = nullptr;
    std::uint64_t seenStamp_ = 0;  // 0: not placed yet
    LocalShape seenShape_;
    int slot_ = -1;
    bool queued_ = false;  // reported to the world since it last placed the collider
};

}  // namespace engine
