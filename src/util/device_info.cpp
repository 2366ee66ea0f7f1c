/*
 * Sorts the current screen into a shape class by height over width, and derives the top inset from
 * that class alone. Without a platform the class is Normal, so the inset is 0.
 */
#include "src/util/device_info.h"

#include "engine/platform/platform.h"

namespace VellFramework {

DeviceInfo::DeviceDPIType DeviceInfo::CurrentDeviceDpi() {
    const engine::Platform* platform = engine::Platform::Current();
    if (!platform) {
        return DeviceDPIType::Normal;
    }
    const float ratio =
        static_cast<float>(platform->ScreenHeight()) / static_cast<float>(platform->ScreenWidth());
    if (ratio > 1.3f && ratio < 1.4f) {
        return DeviceDPIType::iPad;
    }
    if (ratio > 1.8f && ratio < 2.1f) {
        return DeviceDPIType::AndroidNarrow;
    }
    // A 1125 by 2436 screen has ratio 2.165 and lands here; 1080 by 1920 gives 1.78 and falls
    // through to Normal.
    if (ratio > 2.1f && ratio < 2.2f) {
        return DeviceDPIType::iPhoneX;
    }
    if (ratio > 2.2f) {
        return DeviceDPIType::SuperNarrow;
    }
    return DeviceDPIType::Normal;
}

float DeviceInfo::SafeAreaTopShare() {
    // 44 of 812 points on the tall phones with a cut-out.
    constexpr float kTallPhoneShare = 44.0f / 812.0f;
    const DeviceDPIType type = CurrentDeviceDpi();
    // The share is about 0.054, which is 132 pixels on a screen 2436 high.
    return type == DeviceDPIType::iPhoneX || type == DeviceDPIType::SuperNarrow ? kTallPhoneShare : 0.0f;
}

bool DeviceInfo::IsEditor() {
    return false;
}

}  // namespace VellFramework
