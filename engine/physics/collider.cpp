#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

Vector3 Absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

Collider::~Collider() {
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
    if (world_ && !queued_) {
        queued_ = true;
        world_->Queue(slot_);
    }
}

void Collider::OnTransformChanged(Transform&) { Refresh(); }

WorldShape Collider::ToWorld() const {
    const LocalShape local = Shape();
    const Transform& transform = GetTransform();
    const Vector3 scale = Absolute(transform.LossyScale());
    const Vector3 middle = transform.TransformPoint(local.center);
    const Quaternion rotation = transform.Rotation();
    switch (local.kind) {
        case ShapeKind::Box:
            return WorldShape::Box(middle, rotation, Vector3::Scale(Absolute(local.size), scale) * 0.5f);
        case ShapeKind::Sphere:
            return WorldShape::Sphere(middle,
                                      std::fabs(local.radius) * std::max({scale.x, scale.y, scale.z}));
        case ShapeKind::Capsule: {
            const int axis = std::clamp(local.direction, 0, 2);
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::fabs(local.radius) * across;
            const float halfSegment = std::max(0.0f, std::fabs(local.height) * scale[axis] * 0.5f - radius);
            Vector3 unit;
            unit[axis] = 1.0f;
            const Vector3 offset = rotation * unit * halfSegment;
            return WorldShape::Capsule(middle - offset, middle + offset, radius);
        }
    }
    return WorldShape::Sphere(middle, 0.0f);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return world_ ? world_->FindBody(GetTransform()) : nullptr;
}

}  // namespace engine
