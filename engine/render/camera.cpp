/*
 * Turns world points into screen pixels and back, and picks the main camera from one list shared
 * between cameras. The enable and disable handlers keep that list, and its order decides which
 * camera wins. Both directions of the mapping rest on PixelRect, which also gives the aspect
 * ratio, and on the object's position and rotation without its scale.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <vector>

#include "engine/math/float_math.h"
#include "engine/platform/platform.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Cameras whose enable handler ran and whose disable handler has not, in the order they were enabled.
// Weak, so that an object freed without its handlers cannot leave a dangling entry.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

Vector2 ScreenSize() {
    if (const Platform* platform = Platform::Current()) {
        return {static_cast<float>(platform->ScreenWidth()), static_cast<float>(platform->ScreenHeight())};
    }
    const PlatformSettings defaults;
    return {static_cast<float>(defaults.screenWidth), static_cast<float>(defaults.screenHeight)};
}

}  // namespace

Camera* Camera::Main() {
    const Scene* active = Scene::Active();
    for (const Ref<Camera>& camera : EnabledCameras()) {
        if (camera && camera->isMain && camera->GetScene() == active) {
            return camera.Get();
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    EnabledCameras().emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(EnabledCameras(), [this](const Ref<Camera>& camera) { return !camera || camera == this; });
}

Rect Camera::PixelRect() const {
    const Vector2 full = targetTexture ? Vector2{static_cast<float>(targetTexture->Width()),
                                                 static_cast<float>(targetTexture->Height())}
                                       : ScreenSize();
    // On a 1920 x 1080 screen a viewport of {0.5, 0, 0.5, 1} gives {960, 0, 960, 1080}.
    return {viewport.x * full.x, viewport.y * full.y, viewport.width * full.x, viewport.height * full.y};
}

float Camera::Aspect() const {
    const Rect rect = PixelRect();
    return rect.height > 0.0f ? rect.width / rect.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // The inverse of the camera's rigid placement: transposed rotation after moving the eye to the origin.
    Matrix4x4 view = Matrix4x4::Rotate(transform.Rotation()).Transpose();
    // An unrotated camera at (0, 0, -10) gets a translation of (0, 0, 10), so the world origin
    // lies at view depth 10.
    const Vector3 moved = view.MultiplyVector(-transform.Position());
    view(0, 3) = moved.x;
    view(1, 3) = moved.y;
    view(2, 3) = moved.z;
    return view;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float halfWidth = orthographicSize * aspect;
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Vector3 viewPoint = WorldToCameraMatrix().MultiplyPoint3x4(worldPoint);
    const Vector3 ndc = ProjectionMatrix().MultiplyPoint(viewPoint);
    const Rect rect = PixelRect();
    // Maps -1..1 onto the rectangle: with x = 960 and width = 960, ndc.x = 0 gives 960 + 0.5 x 960
    // = 1440. The z returned is the view depth, not the projected one, because ScreenToWorldPoint
    // expects a depth in world units.
    return {rect.x + (ndc.x + 1.0f) * 0.5f * rect.width, rect.y + (ndc.y + 1.0f) * 0.5f * rect.height,
            viewPoint.z};
}

Vector3 Camera::ViewPointAt(float across, float up, float z) const {
    // Half the view's height at depth z: with a 90 degree field of view it is 10 at z = 10, while
    // an orthographic view has the same height at every depth.
    const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * kDegToRad * 0.5f) * z;
    return {across * halfHeight * Aspect(), up * halfHeight, z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const Rect rect = PixelRect();
    // Undoes the mapping of WorldToScreenPoint; a rectangle without width or height gives the
    // centre instead of a division by zero.
    const float across = rect.width > 0.0f ? (screenPoint.x - rect.x) / rect.width * 2.0f - 1.0f : 0.0f;
    const float up = rect.height > 0.0f ? (screenPoint.y - rect.y) / rect.height * 2.0f - 1.0f : 0.0f;
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * ViewPointAt(across, up, screenPoint.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    // A perspective ray takes its direction from the eye to this point, so the near plane must lie
    // in front of the eye (above 0).
    const Vector3 origin = ScreenToWorldPoint(Vector3::FromXY(screenPoint, nearClipPlane));
    const Transform& transform = GetTransform();
    const Vector3 direction =
        orthographic ? transform.Forward() : (origin - transform.Position()).Normalized();
    return {origin, direction};
}

bool Camera::IsInView(const Vector3& worldPoint) const {
    const Vector3 screen = WorldToScreenPoint(worldPoint);
    const Rect rect = PixelRect();
    // The depth has to be tested too, as a point behind a perspective camera can also project into
    // the rectangle.
    return screen.z >= nearClipPlane && screen.z <= farClipPlane && screen.x >= rect.XMin() &&
           screen.x <= rect.XMax() && screen.y >= rect.YMin() && screen.y <= rect.YMax();
}

}  // namespace engine
