#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Screen points are pixels from the bottom left. A null camera means an overlay, where world x and y
// are pixels.

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
// Where the screen point's line of sight meets the rectangle's plane, in its local space. False when it
// never does (the plane is edge-on, or behind the camera).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rectangle, Vector2 screenPoint,
                                        const Camera* camera, Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rectangle, Vector2 screenPoint, const Camera* camera);

}  // namespace engine
