/*
 * Turns a collider's local shape into a world-space shape with bounds, and tells its physics world
 * when that has to be done again. Joining, leaving and moving place nothing here: they set flags
 * and queue the collider's slot, and the world works through the queue at its next refresh.
 * PlaceInto holds the geometry and keeps the part that depends on shape, rotation and scale, so a
 * collider that only changed position reuses it. While a collider is in a world it watches either
 * its own transform or the chain of transforms up to its frame.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

Vector3 Absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Equal to the bit, so that a reused orientation gives exactly what working it out again would.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than == for zeros, as 0.0 and -0.0 differ here, while a NaN matches another NaN
    // with the same bits.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float CapsuleRadius(const LocalShape& local, Vector3 scale) {
    const int axis = std::clamp(local.direction, 0, 2);
    // The wider of the two axes across the rod sets the thickness: with direction 1 and scale (2,
    // 5, 3) the factor is max(3, 2) = 3, and the 5 only stretches the length.
    return std::fabs(local.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
}

// From the capsule's middle to the second end of its segment.
Vector3 CapsuleOffset(const LocalShape& local, Quaternion rotation, Vector3 scale) {
    const int axis = std::clamp(local.direction, 0, 2);
    // Half the height less one cap. Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5; a
    // height below twice the radius is held at 0, so both ends meet and a ball is left.
    const float halfSegment =
        std::max(0.0f, std::fabs(local.height) * scale[axis] * 0.5f - CapsuleRadius(local, scale));
    Vector3 unit;
    unit[axis] = 1.0f;
    return rotation * unit * halfSegment;
}

WorldShape Build(const LocalShape& local, Vector3 middle, Quaternion rotation, Vector3 scale) {
    switch (local.kind) {
        case ShapeKind::Box:
            return WorldShape::Box(middle, rotation, Vector3::Scale(Absolute(local.size), scale) * 0.5f);
        case ShapeKind::Sphere:
            return WorldShape::Sphere(middle,
                                      std::fabs(local.radius) * std::max({scale.x, scale.y, scale.z}));
        case ShapeKind::Capsule: {
            const Vector3 offset = CapsuleOffset(local, rotation, scale);
            return WorldShape::Capsule(middle - offset, middle + offset, CapsuleRadius(local, scale));
        }
    }
    // Reached when the kind matches none of the cases: the result is a single point.
    return WorldShape::Sphere(middle, 0.0f);
}

}  // namespace

Collider::~Collider() {
    // Remove clears world_, so a collider that OnDisable has already taken out is skipped. Without
    // this the world would keep a pointer to a destroyed collider.
    if (world_) {
        world_->Remove(*this);
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Add(*this);
    }
}

void Collider::OnDisable() {
    if (world_) {
        world_->Remove(*this);
    }
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        RefreshState();
    }
}

void Collider::Refresh() {
    // queued_ keeps a slot from being listed twice, however often the transform moves between two
    // refreshes; Recheck clears it.
    if (world_ && !queued_) {
        queued_ = true;
        world_->Queue(slot_);
    }
}

void Collider::OnTransformChanged(Transform&) {
    Refresh();
}

void Collider::OnLocalPlacementChanged(Transform&) {
    // A new parent on the way up may bring another frame or a body.
    findBody_ = true;
    // If the slot is already queued this adds nothing, but Recheck still reads the flag set above.
    Refresh();
}

void Collider::Watch(const Transform* frame) {
    StopWatching();
    if (!frame) {
        GetTransform().AddWatcher(*this);
        watchingWorld_ = true;
        return;
    }
    // For a collider on the frame's own object the chain stays empty, since it cannot move against
    // itself.
    for (Transform* t = &GetTransform(); t && t != frame; t = t->Parent()) {
        t->AddLocalWatcher(*this);
        chain_.push_back(t);
    }
}

void Collider::StopWatching() {
    if (watchingWorld_) {
        GetTransform().RemoveWatcher(*this);
        watchingWorld_ = false;
    }
    // Walks the transforms recorded by Watch, not the present parents, so watchers are taken off
    // the right ones even after the object was given a new parent.
    for (Transform* t : chain_) {
        t->RemoveLocalWatcher(*this);
    }
    chain_.clear();
}

void Collider::PlaceInto(const LocalShape& local, Placement& placement) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = Absolute(transform.LossyScale());
    const Vector3 middle = transform.TransformPoint(local.center);
    const Quaternion rotation = transform.Rotation();
    Orientation& known = orientation_;
    // A change of local shape, rotation or scale rebuilds the kept orientation; a change of
    // position alone falls through to the cheap path below.
    if (!known.valid || !(known.local == local) || !SameBits(known.rotation, rotation) ||
        !SameBits(known.scale, scale)) {
        known = {true, local, rotation, scale, Build(local, middle, rotation, scale), {}, {}};
        if (local.kind == ShapeKind::Box) {
            known.extents = known.shape.BoxExtents();
        } else if (local.kind == ShapeKind::Capsule) {
            known.offset = CapsuleOffset(local, rotation, scale);
        }
    }
    WorldShape& shape = placement.shape;
    // The kept shape still sits at the middle it was built for, so each case below has to move its
    // points to the new one.
    shape = known.shape;
    switch (local.kind) {
        case ShapeKind::Box:
            shape.center = shape.segmentA = shape.segmentB = middle;
            placement.bounds = BoundingBox::FromCenterExtents(middle, known.extents);
            return;
        case ShapeKind::Sphere:
            shape.center = shape.segmentA = shape.segmentB = middle;
            break;
        case ShapeKind::Capsule:
            shape.segmentA = middle - known.offset;
            shape.segmentB = middle + known.offset;
            shape.center = (shape.segmentA + shape.segmentB) * 0.5f;
            break;
    }
    placement.bounds = shape.Bounds();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Looked up afresh through the parents, so it can already differ from the body the world filed
    // the collider under at its last refresh.
    return world_ ? world_->FindBody(GetTransform()) : nullptr;
}

}  // namespace engine
