#pragma once

#include "engine/scene/behaviour.h"

namespace VellFramework {

// An empty component the scene layout may carry on the object that groups the managers.
class Managers : public engine::Behaviour {};

}  // namespace VellFramework
