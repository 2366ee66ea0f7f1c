/*
 * Forwards to DeviceInfo and caches nothing, so a changed screen shows at the next call.
 */
#include "src/util/device_manager.h"

namespace VellFramework {

DeviceInfo::DeviceDPIType DeviceManager::GetDeviceType() const {
    return DeviceInfo::CurrentDeviceDpi();
}

}  // namespace VellFramework
