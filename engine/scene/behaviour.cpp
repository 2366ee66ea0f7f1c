/*
 * Turns changes of the enabled flag into lifecycle handlers and passes routine calls on to the
 * scene's runner.
 */
#include "engine/scene/behaviour.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again runs no handler.
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    RefreshState();
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    Scene* scene = GetScene();
    // Only the object's activity counts, so a disabled behaviour on an active object may start
    // routines. On failure the unstarted coroutine is freed with the parameter.
    if (!scene || !Object().ActiveInHierarchy()) {
        LogError("Routine not started: " + Object().Path() + " is not active");
        return 0;
    }
    return scene->Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Scene* scene = GetScene()) {
        scene->Routines().Stop(id);
    }
}

void Behaviour::StopAllRoutines() {
    // The count saves a search through the runner's entries when there is nothing to stop.
    if (Scene* scene = GetScene(); scene && routineCount_ > 0) {
        scene->Routines().StopAll(*this);
    }
}

}  // namespace engine
