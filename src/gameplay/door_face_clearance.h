#pragma once

#include <vector>

#include "engine/math/rect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

class BuyDoor;
class PlayerController;

// Keeps the faces of the buy doors ahead (picture and price) readable: whatever hovers around the
// runner (the pet, the balloon, an emotion bubble over its head) turns see-through while it covers a
// door's face on the screen, and comes back once it is clear. On the level, beside its doors.
class DoorFaceClearance final : public engine::Behaviour {
public:
    // Doors farther ahead than this (world z) are too small to read anyway.
    static constexpr float kLookAhead = 30.0f;

    float clearAlpha = 0.15f;   // the opacity of a thing in the way
    float fadeSeconds = 0.15f;  // from opaque to see-through or back

    // The screen rectangles (pixels) of the faces of the doors ahead, this frame.
    std::vector<engine::Rect> DoorFaces() const;
    // The screen rectangle of everything `object` draws (its renderers and particles); empty when it
    // draws nothing on screen.
    static engine::Rect ScreenBounds(const engine::SceneObject& object);
    // How opaque the things hovering round the runner are now (1 drawn in full).
    static float OpacityOf(const engine::SceneObject& object);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<engine::SceneObject*> Hoverers() const;

    // Found once, at the level's start: its doors, the things that follow the runner, and the runner.
    std::vector<engine::Ref<BuyDoor>> _doors;
    std::vector<engine::Ref<engine::SceneObject>> _followers;
    engine::Ref<PlayerController> _runner;
    bool _allClear = true;  // every hoverer drawn in full as of the last frame
};
