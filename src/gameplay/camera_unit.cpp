/*
 * Sets a wider field of view, once at start, for devices classed as iPhoneX; on others the camera
 * keeps the value it was given.
 */
#include "src/gameplay/camera_unit.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "src/util/device_info.h"

namespace {

constexpr float kTallPhoneFieldOfView = 75.0f;

}  // namespace

void CameraUnit::Start() {
    if (VellFramework::DeviceInfo::CurrentDeviceDpi() != VellFramework::DeviceInfo::DeviceDPIType::iPhoneX) {
        return;
    }
    if (auto* camera = GetComponent<engine::Camera>()) {
        camera->fieldOfView = kTallPhoneFieldOfView;
    }
}
