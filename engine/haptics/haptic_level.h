#pragma once

#include <string_view>

namespace engine {

// The one-shot patterns a haptics device can play.
enum class HapticLevel {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None
};

// "Selection", "SoftImpact", ... as the logs write them.
std::string_view HapticLevelName(HapticLevel level);

}  // namespace engine
