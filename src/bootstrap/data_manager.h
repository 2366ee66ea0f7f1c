#pragma once

#include "engine/scene/behaviour.h"

// A placeholder component of the scene; it does nothing.
class DataManager final : public engine::Behaviour {};
