/*
 * Collects requested forces and moves between physics steps and turns them into motion in Advance.
 * AddForce either changes the velocity at once or adds to a pending acceleration, and MovePosition
 * stores a position; the next Advance uses both up. Enabling, disabling and destruction join or
 * leave the physics world.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

constexpr float kLeastMass = 1e-7f;

}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) {
        world_->Remove(*this);
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Add(*this);
    }
}

void Rigidbody::OnDisable() {
    if (world_) {
        world_->Remove(*this);
    }
}

float Rigidbody::EffectiveMass() const {
    // A NaN, infinite, zero or negative mass becomes the minimum, so AddForce has a finite
    // positive divisor.
    return std::isfinite(mass) && mass > kLeastMass ? mass : kLeastMass;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / EffectiveMass();
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / EffectiveMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    pendingPosition_ = position;
}

void Rigidbody::Advance(float dt, Vector3 gravity) {
    Transform& transform = GetTransform();
    if (pendingPosition_) {
        transform.SetPosition(*pendingPosition_);
        pendingPosition_.reset();
    }
    const Vector3 acceleration = pendingAcceleration_ + (useGravity ? gravity : Vector3::Zero());
    // Cleared before the kinematic return, so forces on a kinematic body do not pile up and act
    // once it is simulated.
    pendingAcceleration_ = Vector3::Zero();
    if (isKinematic) {
        return;
    }
    velocity += acceleration * dt;
    if (drag > 0.0f) {
        // Dividing keeps the factor above zero however large the drag: drag 2 over 0.5 s halves
        // the velocity.
        velocity *= 1.0f / (1.0f + drag * dt);
    }
    if (velocity != Vector3::Zero()) {
        transform.SetPosition(transform.Position() + velocity * dt);
    }
}

}  // namespace engine
