/*
 * Looks up fixed pulse lengths for a haptic level, in a switch without a default.
 */
#include "engine/haptics/vibration_pattern.h"

namespace engine {

std::vector<int> VibrationPattern(HapticLevel level) {
    switch (level) {
        case HapticLevel::Selection:
            return {8};
        case HapticLevel::LightImpact:
            return {12};
        case HapticLevel::SoftImpact:
            return {15};
        case HapticLevel::RigidImpact:
            return {18};
        case HapticLevel::MediumImpact:
            return {22};
        case HapticLevel::HeavyImpact:
            return {35};
        case HapticLevel::Success:
            // 15 ms on, 60 off, 25 on: 100 ms in all.
            return {15, 60, 25};
        case HapticLevel::Warning:
            return {25, 70, 25};
        case HapticLevel::Failure:
            return {25, 50, 25, 50, 30};
        case HapticLevel::None:
            return {};
    }
    // Reached only by a value outside the cases above, which then plays nothing, like None.
    return {};
}

}  // namespace engine
