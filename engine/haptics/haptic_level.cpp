/*
 * Maps each HapticLevel to a string literal, so the returned view never dangles.
 */
#include "engine/haptics/haptic_level.h"

namespace engine {

std::string_view HapticLevelName(HapticLevel level) {
    switch (level) {
        case HapticLevel::Selection:
            return "Selection";
        case HapticLevel::Success:
            return "Success";
        case HapticLevel::Warning:
            return "Warning";
        case HapticLevel::Failure:
            return "Failure";
        case HapticLevel::LightImpact:
            return "LightImpact";
        case HapticLevel::MediumImpact:
            return "MediumImpact";
        case HapticLevel::HeavyImpact:
            return "HeavyImpact";
        case HapticLevel::RigidImpact:
            return "RigidImpact";
        case HapticLevel::SoftImpact:
            return "SoftImpact";
        case HapticLevel::None:
            return "None";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // case in the switch, compilers can warn when a new level has no name.
    return "Unknown";
}

}  // namespace engine
