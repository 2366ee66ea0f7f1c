#pragma once

#include "engine/scene/scene_object.h"

namespace VellFramework {

// Gives the object's renderer a material of its own with the render queue `queue`, leaving the shared
// material (and every other holder of it) as it was. Nothing happens on an object without a renderer or
// a renderer without a material.
void SetOwnRenderQueue(engine::SceneObject& object, int queue);

}  // namespace VellFramework
