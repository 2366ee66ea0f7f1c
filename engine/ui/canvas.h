#pragma once

#include <string_view>
#include <utility>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/templates/enum_names.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<RenderMode, std::string_view> values[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {RenderMode::WorldSpace, "WorldSpace"}};
};

// The root of a drawn interface. In the screen-space modes its rectangle covers the screen: in overlay
// mode one canvas unit times the scale factor is one pixel; in camera mode the canvas stands
// `planeDistance` in front of `worldCamera`, facing it. World-space canvases keep their own placement.
class Canvas final : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // for the camera and world-space modes
    float planeDistance = 100.0f;
    int sortingOrder = 0;  // a higher order is drawn over (and hit before) a lower one

    // Pixels per canvas unit, from the canvas scaler on this object (1 without one).
    float ScaleFactor() const;
    // The camera through which screen points reach this canvas; null when pixels map directly (overlay,
    // or camera mode without a camera). World-space canvases without a camera use the main camera.
    Camera* EventCamera() const;
    RectTransform* Rectangle() const;
    // Sizes and places the rectangle for the current screen (screen-space modes only). Runs when the
    // canvas is enabled, every frame, and before each ray cast.
    void RefreshScreenRect();

protected:
    void OnEnable() override { RefreshScreenRect(); }
    void Update() override { RefreshScreenRect(); }
};

}  // namespace engine
