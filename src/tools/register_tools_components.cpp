/*
 * Enters each developer tool component in the global component registry under the name templates
 * use for it, and attaches the members a template may set. Every Field call belongs to the
 * Register call it is chained to. The strings are the contract with content: renaming a C++ member
 * is harmless if its string stays, while changing a string cuts off the templates that use it.
 */
#include "src/tools/register_tools_components.h"

#include "engine/templates/component_registry.h"
#include "src/tools/camera_render_shot.h"
#include "src/tools/receive_args_events.h"
#include "src/tools/render_capture_demo.h"
#include "src/tools/screen_shot.h"
#include "src/tools/set_mat_render_queue.h"
#include "src/tools/show_fps.h"
#include "src/tools/x_ray_block_object.h"
#include "src/tools/x_ray_scan_checker.h"

void RegisterToolsComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<ScreenShot>("ScreenShot");
    registry.Register<RenderCaptureDemo>("RenderCaptureDemo");
    // The arrays a series fills are made by Ready, not read from templates.
    registry.Register<CameraRenderShot>("CameraRenderShot")
        .Field("_camera", &CameraRenderShot::_camera)
        .Field("renderTexture", &CameraRenderShot::renderTexture)
        .Field("shotMode", &CameraRenderShot::shotMode)
        .Field("path", &CameraRenderShot::path)
        .Field("skinmesh", &CameraRenderShot::skinmesh)
        .Field("meshs", &CameraRenderShot::meshs);
    // Registered without fields, so the label style keeps the defaults from the class.
    registry.Register<ShowFps>("ShowFps");
    registry.Register<SetMatRenderQueue>("SetMatRenderQueue").Field("queue", &SetMatRenderQueue::queue);
    // Field names follow the members' own spelling: "Queue" here has a capital, while
    // SetMatRenderQueue uses "queue".
    registry.Register<XRayBlockObject>("XRayBlockObject").Field("Queue", &XRayBlockObject::Queue);
    // The completion events are bound in code.
    registry.Register<XRayScanChecker>("XRayScanChecker")
        .Field("_hitCollider", &XRayScanChecker::_hitCollider)
        .Field("_cameraTrans", &XRayScanChecker::_cameraTrans)
        .Field("_progress", &XRayScanChecker::_progress)
        .Field("progressImg", &XRayScanChecker::progressImg)
        .Field("boxCastCenter", &XRayScanChecker::boxCastCenter)
        .Field("boxCastHalfWidth", &XRayScanChecker::boxCastHalfWidth)
        .Field("castDis", &XRayScanChecker::castDis)
        .Field("castLayerMask", &XRayScanChecker::castLayerMask);
    // There is nothing to set here; the component only offers operations for event bindings to
    // call.
    registry.Register<ReceiveArgsEvents>("ReceiveArgsEvents");
}
