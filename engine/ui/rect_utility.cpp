/*
 * Converts between screen points and interface geometry, with a camera or as an overlay. The hit
 * test sends a ray through the screen point, finds where it meets the rectangle's plane, and
 * checks that point against GetRect in local space.
 */
#include "engine/ui/rect_utility.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) {
        return {worldPoint.x, worldPoint.y};
    }
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rectangle, Vector2 screenPoint,
                                        const Camera* camera, Vector2& localPoint) {
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint)
                           : Ray{{screenPoint.x, screenPoint.y, 0}, Vector3::Forward()};
    const Vector3 normal = rectangle.Forward();
    const float facing = Vector3::Dot(ray.direction, normal);
    // A ray nearly parallel to the plane would make the division below blow up. On either false
    // return, localPoint is left unwritten.
    if (std::abs(facing) < 1e-6f) {
        return false;
    }
    const float distance = Vector3::Dot(rectangle.Position() - ray.origin, normal) / facing;
    // Without a camera a negative distance is accepted, since the ray starts at z 0 and an overlay
    // rectangle may lie on either side of it.
    if (camera && distance < 0) {
        return false;
    }
    const Vector3 local = rectangle.InverseTransformPoint(ray.GetPoint(distance));
    localPoint = {local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rectangle, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rectangle, screenPoint, camera, local) &&
           rectangle.GetRect().Contains(local);
}

}  // namespace engine
