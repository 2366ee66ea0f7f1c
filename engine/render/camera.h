#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"
#include "engine/templates/enum_names.h"

namespace engine {

// What a camera draws behind everything: the scene's sky (see SkyMaterial; the clear colour when the
// scene has none) or the clear colour.
enum class CameraClear { Sky, SolidColor };

template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<CameraClear, std::string_view> values[] = {
        {CameraClear::Sky, "Sky"}, {CameraClear::SolidColor, "SolidColor"}};
};

// A view of the world from the object's placement, looking along its forward direction (+z local) with
// its up direction up. The object's scale does not change the view.
//
// Screen points are pixels with the origin at the bottom left of the screen (or of the target texture),
// and z is the distance in front of the camera along its forward direction.
class Camera final : public Behaviour {
public:
    bool isMain = false;        // a candidate for Main()
    float fieldOfView = 60.0f;  // vertical, in degrees (perspective only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic only)
    CameraClear clearFlags = CameraClear::Sky;
    Color clearColor = Color::Black();
    float depth = 0.0f;  // cameras draw in rising depth; a higher one draws over a lower one
    // The part of the screen or texture drawn into, in fractions of its size.
    Rect viewport{0, 0, 1, 1};
    // Draws into this picture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The main camera of the active scene: of its enabled cameras (on active objects) marked main, the
    // one enabled earliest. Null when there is none.
    static Camera* Main();

    // The drawn area in pixels: the viewport of the target texture, or else of the platform's screen.
    Rect PixelRect() const;
    float Aspect() const;

    // World to view space (looking down +z).
    Matrix4x4 WorldToCameraMatrix() const;
    // View space to clip space.
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // The world point on the screen point's line of sight at `screenPoint.z` in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // From the near plane through the screen point; the direction has unit length.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    // Inside the drawn area and between the near and far planes.
    bool IsInView(const Vector3& worldPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The view-space point seen at a drawn-area point given in -1..1 across and up, at depth z.
    Vector3 ViewPointAt(float across, float up, float z) const;
};

}  // namespace engine
