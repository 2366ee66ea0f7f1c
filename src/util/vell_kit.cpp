/*
 * Hit-tests the interface at a screen point and converts world or screen points to canvas units
 * measured from the centre. A world point is first projected to the screen, then takes the same
 * path as a screen point.
 */
#include "src/util/vell_kit.h"

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"

namespace {

// The rectangle of the interface object "[UI]" that carries the canvas and the panel manager.
const engine::RectTransform* InterfaceRectangle() {
    // Yields null when there is no active scene, no such object, or its transform is not a UI
    // rectangle.
    const engine::Scene* scene = engine::Scene::Active();
    const engine::SceneObject* root = scene ? scene->Find("[UI]") : nullptr;
    return root ? dynamic_cast<const engine::RectTransform*>(&root->GetTransform()) : nullptr;
}

}  // namespace

bool VellKit::IsPointerOverUIObject(engine::Vector2 screenPosition,
                                    std::vector<engine::RaycastResult>& pointOverUI) {
    const engine::EventSystem* events = engine::EventSystem::Current();
    // The caller's list is replaced, not appended to; without an event system it ends up empty and
    // the result is false.
    pointOverUI = events ? events->RaycastAll(screenPosition) : std::vector<engine::RaycastResult>{};
    return !pointOverUI.empty();
}

engine::Vector2 VellKit::WorldToGUIPosition(engine::Vector3 position, const engine::Camera* mainCamera,
                                            const engine::RectTransform* canvasRectTransform) {
    const engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::Main();
    return ScreenToGUIPosition(engine::WorldToScreenPoint(camera, position), canvasRectTransform);
}

engine::Vector2 VellKit::ScreenToGUIPosition(engine::Vector2 screenPoint,
                                             const engine::RectTransform* canvasRectTransform) {
    const engine::RectTransform* canvas = canvasRectTransform ? canvasRectTransform : InterfaceRectangle();
    const engine::Platform* platform = engine::Platform::Current();
    // The zero returned here equals the result for a point at the screen centre.
    if (!canvas || !platform) {
        return engine::Vector2::Zero();
    }
    const engine::Vector2 screen{static_cast<float>(platform->ScreenWidth()),
                                 static_cast<float>(platform->ScreenHeight())};
    // Dividing by the screen size makes the result independent of resolution: on a 540 by 960
    // screen, (405, 480) becomes (0.25, 0), which on a canvas 1080 wide is (270, 0).
    const engine::Vector2 fraction{(screenPoint.x - screen.x / 2) / screen.x,
                                   (screenPoint.y - screen.y / 2) / screen.y};
    return engine::Vector2::Scale(fraction, canvas->GetRect().Size());
}
