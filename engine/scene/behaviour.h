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
    // The per-frame callbacks' own bodies run only for a behaviour that does not override them (nothing
    // calls them from an override): they mark the callback unused, and the scene stops calling it.
    virtual void Start() {}
    virtual void Update() { unusedCallbacks_ |= kUpdate; }
    virtual void FixedUpdate() { unusedCallbacks_ |= kFixedUpdate; }
    virtual void LateUpdate() { unusedCallbacks_ |= kLateUpdate; }
    // Contacts that began in the last physics step, delivered to the behaviours of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class Scene;
    friend class Component;
    friend class RoutineRunner;
    friend class ContactDispatch;

    enum Callback : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    bool enabled_ = true;
    bool started_ = false;
    std::uint8_t unusedCallbacks_ = 0;
};

}  // namespace engine
