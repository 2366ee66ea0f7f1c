#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {

class Collider;
struct Collision;

// A component with an enabled flag and per-frame callbacks. `Start` runs once, in the frame after the
// behaviour was first enabled, before its first `Update`. Behaviours also run routines, which stop
// when the object is deactivated or the behaviour destroyed.
class Behaviour : public Component {
public:
    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    bool HasStarted() const { return started_; }

    // Runs the routine at once up to its first wait. Fails (returns 0, logs an error) when the object
    // is not active.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Contacts that began in the last physics step, delivered to the behaviours of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class Scene;
    friend class Component;
    friend class RoutineRunner;
    friend class ContactDispatch;

    bool enabled_ = true;
    bool started_ = false;
};

}  // namespace engine
