#pragma once

#include <optional>

#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass-scaled, spread over the next physics step
    Acceleration,    // ignores the mass, spread over the next physics step
    Impulse,         // mass-scaled, at once
    VelocityChange,  // ignores the mass, at once
};

// Makes the colliders on its object and below move as one body, and makes their contacts reportable. A
// simulated (non-kinematic) body falls under the world's gravity, follows its velocity and forces, and is
// pushed out of solid colliders. A kinematic body moves only where code puts it. It belongs to the current
// physics world while its object is active.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;  // kept above a tiny minimum when used
    float drag = 0;  // linear damping per second
    Vector3 velocity;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Puts the body at `position` (world) at the next physics step.
    void MovePosition(Vector3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float EffectiveMass() const;
    // One physics step of motion.
    void Advance(float dt, Vector3 gravity);

    PhysicsWorld* world_ = nullptr;
    int index_ = -1;
    Vector3 pendingAcceleration_;
    std::optional<Vector3> pendingPosition_;
};

}  // namespace engine
