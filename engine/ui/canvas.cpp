/*
 * Fits a screen-space canvas's rectangle to the screen. RefreshScreenRect divides the screen's
 * pixel size by ScaleFactor, uses EventCamera to choose between placement in pixels and placement
 * in front of a camera, and hands the result to Settle. Nothing is cached between calls, so a
 * changed screen, scaler or camera is picked up by the next refresh.
 */
#include "engine/ui/canvas.h"

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Writes only what differs, so that a canvas standing still does not look moved every frame.
void Settle(RectTransform& rectangle, Vector2 size, const Vector3& position, const Quaternion& rotation,
            const Vector3& scale) {
    if (rectangle.SizeDelta() != size) {
        rectangle.SetSizeDelta(size);
    }
    if (rectangle.LocalScale() != scale) {
        rectangle.SetLocalScale(scale);
    }
    if (rectangle.Rotation() != rotation) {
        rectangle.SetRotation(rotation);
    }
    // Last, because SetSizeDelta places the rectangle again from its anchored position and could
    // shift it.
    if (rectangle.Position() != position) {
        rectangle.SetPosition(position);
    }
}

}  // namespace

float Canvas::ScaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    const Platform* platform = Platform::Current();
    if (!scaler || !platform) {
        return 1.0f;
    }
    return scaler->ScaleFactorFor(
        {static_cast<float>(platform->ScreenWidth()), static_cast<float>(platform->ScreenHeight())});
}

Camera* Canvas::EventCamera() const {
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera.Get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

RectTransform* Canvas::Rectangle() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void Canvas::RefreshScreenRect() {
    RectTransform* rectangle = Rectangle();
    const Platform* platform = Platform::Current();
    // World-space canvases leave here, so EventCamera's fallback to the main camera never applies
    // below.
    if (!rectangle || !platform || renderMode == RenderMode::WorldSpace) {
        return;
    }
    const float width = static_cast<float>(platform->ScreenWidth());
    const float height = static_cast<float>(platform->ScreenHeight());
    const float scale = ScaleFactor();
    // A 1500 by 2668 screen at scale 2 gives 750 by 1334 units.
    const Vector2 size{width / scale, height / scale};
    const Vector2 pivot = rectangle->Pivot();
    const Camera* camera = EventCamera();
    if (!camera) {
        Settle(*rectangle, size, {pivot.x * width, pivot.y * height, 0}, Quaternion::Identity(),
               {scale, scale, 1});
        return;
    }
    const Vector3 position = camera->ScreenToWorldPoint({pivot.x * width, pivot.y * height, planeDistance});
    const Vector3 nextPixel =
        camera->ScreenToWorldPoint({pivot.x * width + 1, pivot.y * height, planeDistance});
    // World length of one pixel at this depth, times pixels per unit: at 0.01 and scale 2 a unit
    // is 0.02 long, so 750 units span 1500 pixels.
    const float unit = Vector3::Distance(position, nextPixel) * scale;
    Settle(*rectangle, size, position, camera->GetTransform().Rotation(), {unit, unit, unit});
}

}  // namespace engine
