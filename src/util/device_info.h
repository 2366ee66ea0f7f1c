#pragma once

#include <cstdint>

namespace VellFramework {

// The shape of the screen, from its height-to-width ratio.
class DeviceInfo {
public:
    // Ratio bounds are exclusive; ratios on a bound or between the rows count as Normal.
    enum class DeviceDPIType : std::int32_t {
        iPad = 0,           // 1.3 .. 1.4
        Normal = 1,         // 1.7 .. 1.8, and every ratio no other row takes
        AndroidNarrow = 2,  // 1.8 .. 2.1
        iPhoneX = 3,        // 2.1 .. 2.2
        SuperNarrow = 4,    // above 2.2
    };

    DeviceInfo() = delete;

    // The profile of the current screen, computed afresh on every call.
    static DeviceDPIType CurrentDeviceDpi();
    // Share of the screen's height that the status bar and the camera cut-out of a tall phone (a
    // height-to-width ratio above 2.1) take at the top; 0 on other screens.
    static float SafeAreaTopShare();
    // The game never runs inside an authoring editor, so this is false.
    static bool IsEditor();
};

}  // namespace VellFramework
