/*
 * Enters two component types in the global registry, pairing field names with member pointers. The
 * names are plain strings, so renaming a C++ member does not change its registered name unless the
 * string is edited too.
 */
#include "engine/anim/register_anim_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/pose_rig.h"
#include "engine/templates/component_registry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.Register<Animator>("Animator").Field("states", &Animator::states);
    registry.Register<PoseRig>("PoseRig")
        .Field("pelvis", &PoseRig::pelvis)
        .Field("spine", &PoseRig::spine)
        .Field("neck", &PoseRig::neck)
        .Field("shoulderLeft", &PoseRig::shoulderLeft)
        .Field("shoulderRight", &PoseRig::shoulderRight)
        .Field("hipLeft", &PoseRig::hipLeft)
        .Field("hipRight", &PoseRig::hipRight);
}

}  // namespace engine
