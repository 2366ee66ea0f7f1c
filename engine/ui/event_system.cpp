/*
 * Finds the interface graphics under a screen point and turns a pointer press and release into a
 * button click. RaycastAll walks the active scene canvas by canvas, numbers the graphics as it
 * goes, and sorts the hits so that the topmost comes first. ButtonUnder takes only that first hit
 * and climbs its parents to a button. Process keeps the button found on press in pressed_ and
 * compares it with the one found on release.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"

namespace engine {
namespace {

// The index is the canvas's place in the scene's list, needed for sorting and dropped from the
// results.
struct CanvasHit {
    RaycastResult result;
    int canvasIndex;
};

// Walks the canvas's objects in drawing order, leaving nested canvases to themselves.
void CollectHits(const Transform& transform, const Canvas& canvas, int canvasIndex, Vector2 screenPoint,
                 const Camera* camera, int& depth, std::vector<CanvasHit>& hits) {
    const SceneObject& object = transform.Object();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // RaycastAll starts a separate walk for each enabled canvas, so going in here could list the
    // same graphic twice. A disabled nested canvas also stops the walk, so graphics below it take
    // no hits from this one.
    if (const auto* nested = object.GetComponent<Canvas>(); nested && nested != &canvas) {
        return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) {
            continue;
        }
        // The count goes up before the hit test, so graphics that miss still use a number: if the
        // second of three enabled graphics is no target, the others keep depths 0 and 2.
        const int drawn = depth++;
        const RectTransform* rectangle = graphic->Rectangle();
        if (graphic->raycastTarget && rectangle &&
            RectangleContainsScreenPoint(*rectangle, screenPoint, camera) &&
            graphic->IsRaycastLocationValid(screenPoint, camera)) {
            hits.push_back({{Ref<SceneObject>(graphic->Object()), Ref<Graphic>(graphic), canvas.sortingOrder,
                             drawn, screenPoint},
                            canvasIndex});
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        CollectHits(*transform.GetChild(i), canvas, canvasIndex, screenPoint, camera, depth, hits);
    }
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> results;
    const Scene* scene = Scene::Active();
    if (!scene) {
        return results;
    }
    std::vector<CanvasHit> hits;
    const std::vector<Canvas*> canvases = scene->FindComponents<Canvas>();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas& canvas = *canvases[i];
        if (!canvas.IsActiveAndEnabled()) {
            continue;
        }
        canvas.RefreshScreenRect();
        int depth = 0;
        CollectHits(canvas.GetTransform(), canvas, static_cast<int>(i), screenPoint, canvas.EventCamera(),
                    depth, hits);
    }
    // Depth restarts at 0 for each canvas, so it is compared last, between hits of one canvas. A
    // hit with sorting order 5 and depth 0 comes before one with order 0 and depth 9.
    std::stable_sort(hits.begin(), hits.end(), [](const CanvasHit& a, const CanvasHit& b) {
        if (a.result.sortingOrder != b.result.sortingOrder) {
            return a.result.sortingOrder > b.result.sortingOrder;
        }
        if (a.canvasIndex != b.canvasIndex) {
            return a.canvasIndex > b.canvasIndex;
        }
        return a.result.depth > b.result.depth;
    });
    results.reserve(hits.size());
    for (CanvasHit& hit : hits) {
        results.push_back(std::move(hit.result));
    }
    return results;
}

Button* EventSystem::ButtonUnder(Vector2 screenPoint) const {
    const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    // The front hit alone decides: a graphic with no button on it or above it blocks buttons drawn
    // behind it.
    if (hits.empty() || !hits.front().gameObject) {
        return nullptr;
    }
    // A disabled button is passed over and the climb goes on to the next parent.
    for (const Transform* at = &hits.front().gameObject->GetTransform(); at; at = at->Parent()) {
        if (auto* button = at->Object().GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
            return button;
        }
    }
    return nullptr;
}

void EventSystem::Process() {
    const Input* input = Input::Current();
    if (!input) {
        return;
    }
    // A press over no button stores null, replacing any earlier press. Press is handled before
    // release, so both arriving in one frame still make a click.
    if (input->PrimaryDown()) {
        pressed_ = ButtonUnder(input->PrimaryPosition());
    }
    if (input->PrimaryUp()) {
        Button* released = ButtonUnder(input->PrimaryPosition());
        Button* pressed = pressed_.Get();
        // Cleared before the click, so a handler that asks for PressedButton gets null.
        pressed_.Reset();
        // The null test matters: with no button at either end, the two pointers would be equal.
        if (pressed && pressed == released) {
            pressed->Click();
        }
    }
}

}  // namespace engine
