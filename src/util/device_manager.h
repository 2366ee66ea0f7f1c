#pragma once

#include "src/core/mono_singleton.h"
#include "src/util/device_info.h"

namespace VellFramework {

// The screen profile as a scene singleton, for code that reaches managers through VInstance.
class DeviceManager : public MonoSingleton<DeviceManager> {
public:
    DeviceInfo::DeviceDPIType GetDeviceType() const;
};

}  // namespace VellFramework
