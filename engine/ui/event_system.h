#pragma once

#include <vector>

#include "engine/common/current_scope.h"
#include "engine/math/vector2.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace engine {

class Scene;

// One graphic under a screen point.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // of the graphic's canvas
    int depth = 0;         // drawing order within the canvas; higher is drawn later (on top)
    Vector2 screenPosition;
};

// Turns the primary pointer into clicks on the interface. `Process` runs once per frame, after input
// and before the per-frame callbacks: a press is taken by the button of the topmost graphic under the
// pointer (the graphic's object or its nearest parent with one), and releasing over that same button
// clicks it.
class EventSystem {
public:
    // Every graphic under the point in the active scene, topmost first: higher canvas sorting order
    // first, then later canvases, then later in drawing order (later siblings and children on top).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    void Process();

    // The button that took the current press; empty when none did.
    Button* PressedButton() const { return pressed_.Get(); }

    // The event system the interface reads; null when none is installed.
    static EventSystem* Current() { return current_; }
    static void SetCurrent(EventSystem* system) { current_ = system; }

    // Installs an event system as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<EventSystem>;

private:
    Button* ButtonUnder(Vector2 screenPoint) const;

    static inline EventSystem* current_ = nullptr;
    Ref<Button> pressed_;
};

}  // namespace engine
