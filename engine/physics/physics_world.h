#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/common/current_scope.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/bounding_box.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/uniform_grid.h"
#include "engine/physics/world_shape.h"
#include "engine/scene/ref.h"

namespace engine {

class ColliderFrame;
class Rigidbody;
class SceneObject;
class Transform;

// The colliders and rigid bodies of a scene, stepped at the fixed rate by whoever owns the frame loop.
//
// A step moves the bodies (pending MovePosition, then gravity, forces and velocity for simulated ones),
// brings the broad phase up to date, finds the pairs that touch and pushes simulated bodies out of solid
// colliders, and then tells both sides of every pair that began touching in this step: OnTriggerEnter when
// either collider is a trigger, OnCollisionEnter otherwise. A pair is looked at only when at least one
// of its colliders moves with a rigid body; two colliders of the same body never pair. A pair that keeps
// touching is told once; after it separates, touching again is a new contact.
//
// Only colliders with a rigid body are checked against their neighbours each step, and a step re-files
// only the colliders whose transform changed (colliders watch their transforms) or that asked to be looked
// at again (`Collider::Refresh`), so a crowd of static colliders costs the step nothing. Colliders with a
// body are looked at by every step. A body that joins or leaves has the next step find the body again
// only for the colliders on its object and below. Queries look at every collider as it stands when they
// are made.
//
// Static colliders below a ColliderFrame are filed in the frame's own space, in a grid of the frame's:
// moving the frame costs the step nothing for them, and they are looked at again only when they move
// against it. A body's contacts and the queries look into each frame through its placement.
class PhysicsWorld {
public:
    static constexpr float kDefaultCellSize = 4.0f;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(float cellSize = kDefaultCellSize);
    // Colliders and bodies still in the world are let go; they join no other world.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world colliders and bodies join when they become enabled; null when none is installed.
    static PhysicsWorld* Current() { return current_; }
    static void SetCurrent(PhysicsWorld* world) { current_ = world; }

    // Installs a world as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<PhysicsWorld>;

    const Vector3& Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }
    int ColliderCount() const { return colliderCount_; }

    void Step(float dt);

    // Queries see every collider in the world, triggers included, as placed now. Directions need not be
    // unit length; a zero direction finds nothing.
    //
    // The nearest collider the ray enters within `maxDistance`; a ray starting inside a collider does not
    // hit that one.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit);
    // Every collider met by a box (centre, half extents, orientation) swept along `direction` for up to
    // `maxDistance`, nearest first. Colliders the box overlaps where it starts come first, at distance 0.
    // Only colliders whose layer bit is set in `layerMask` are met (a layer outside 0..31 never is).
    std::vector<RaycastHit> BoxCast(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                    Vector3 direction, float maxDistance = kUnlimited,
                                    std::uint32_t layerMask = kAllLayers);
    // Every collider the box overlaps.
    std::vector<Ref<Collider>> OverlapBox(Vector3 center, Vector3 halfExtents,
                                          Quaternion orientation = Quaternion::Identity());

private:
    friend class Collider;
    friend class ColliderFrame;
    friend class Rigidbody;

    struct Frame {
        ColliderFrame* component = nullptr;
        const Transform* transform = nullptr;
        UniformGrid grid{kDefaultCellSize};
        Matrix4x4 worldToFrame;  // as the frame stood when last looked at
    };
    struct Proxy {
        Collider* collider = nullptr;  // null: a free slot
        std::uint32_t serial = 0;      // identity in contact pairs; new on every join
        Rigidbody* body = nullptr;
        Frame* frame = nullptr;  // the frame it is filed in; null: the world's grid
        bool filed = false;
        Frame* filedIn = nullptr;  // where it is filed, while it is
        // In the world; for a collider in a frame, as of the last time it was looked at.
        Collider::Placement placed;
    };
    struct BeganContact {
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        bool trigger = false;
        Vector3 point;
        Vector3 normal;  // from b towards a
        Vector3 velocityA, velocityB;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(ColliderFrame& frame);
    void Remove(ColliderFrame& frame);
    // The nearest frame on the object or above, unless a body comes first.
    Frame* FindFrame(const Transform& transform) const;
    void SetFrame(int slot, Frame* frame);
    // The grid colliders filed in `frame` are in; null: the world's.
    UniformGrid& GridOf(Frame* frame) { return frame ? frame->grid : grid_; }
    // Takes each frame's placement as it stands now.
    void LookAtFrames();
    // World bounds in a frame's space: the box around them there.
    static BoundingBox InFrame(const Frame& frame, const BoundingBox& bounds);
    // Calls visit(slot) for the colliders filed near finite `bounds`, in the world's grid and in every
    // frame's (those placed in the world as they stand now).
    template <class Visit>
    void Nearby(const BoundingBox& bounds, Visit&& visit);
    // The nearest body in this world on the object or above.
    Rigidbody* FindBody(const Transform& transform) const;
    // Called by a collider whose transform moved or whose fields changed.
    void Queue(int slot) { changed_.push_back(slot); }
    // Has the next step find the collider's body again: a body joined above it or its body left.
    void FindBodyAgain(Collider& collider);
    // Places the collider again if its transform or fields changed (finding its body again as well), or
    // finds its body when asked to.
    void Recheck(int slot);
    void Place(Proxy& proxy, int slot, const LocalShape& shape);
    // Sets the body a collider moves with, keeping the list of moving colliders.
    void SetBody(int slot, Rigidbody* body);
    // Brings every collider up to date (for queries), or only those a step has to look at.
    void RefreshAll();
    void RefreshForStep();
    void FindContacts();
    void Resolve(Proxy& a, Proxy& b, Vector3 normal, float depth);
    void Deliver(const std::vector<BeganContact>& began);
    // Calls visit(slot) for the colliders near `bounds`, or for all of them when the bounds are endless.
    template <class Visit>
    void Candidates(const BoundingBox& bounds, Visit&& visit);

    static inline PhysicsWorld* current_ = nullptr;

    Vector3 gravity_{0, -9.81f, 0};
    UniformGrid grid_;
    std::vector<Proxy> proxies_;
    std::vector<int> freeSlots_;
    int colliderCount_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::vector<Rigidbody*> bodies_;
    std::unordered_map<const SceneObject*, Rigidbody*> bodyByObject_;
    std::unordered_map<const Transform*, std::unique_ptr<Frame>> frames_;
    // Slots of the colliders that move with a body, ascending.
    std::vector<int> moving_;
    // Slots of the colliders that asked to be placed again.
    std::vector<int> changed_;
    std::vector<int> scratch_;  // a copy of moving_ to walk while it may change
    // Pairs touching after the last step, sorted; each is two serials.
    std::vector<std::uint64_t> touching_;
    std::vector<std::uint64_t> touchingNow_;
    std::vector<BeganContact> began_;
};

}  // namespace engine
