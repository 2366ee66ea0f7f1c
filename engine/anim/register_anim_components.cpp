#include "engine/anim/register_anim_components.h"

#include "engine/anim/animator.h"
#include "engine/templates/component_registry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Global().Register<Animator>("Animator").Field("states", &Animator::states);
}

}  // namespace engine
