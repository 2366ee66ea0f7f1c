#pragma once

#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "src/gameplay/prop_base.h"

// The finish line: wins the level and plays the walk into the room, then shows the victory panel.
class Destination final : public PropBase {
public:
    static constexpr float kWalkSeconds = 2.0f;
    static constexpr float kPanelDelaySeconds = 1.0f;
    static constexpr float kGrownScale = 5.0f;
    // The finish view: from behind and to the right of the end of the walk, turned a little to the left;
    // the walk ends where this view has the whole room, slab to wall tops, on a 9:16 screen.
    static constexpr engine::Vector3 kWideViewOffset{19.42f, 13.2f, -53.3f};
    static constexpr engine::Vector3 kWideViewTurn{0, -20, 0};
    // A screen narrower than 9:16 widens the view over the walk to see as far sideways as 9:16 at 60
    // degrees does, so that the room's ends stay on a 20:9 phone too.
    static float WideViewFieldOfView(float fieldOfView, float aspect);

    engine::Ref<engine::Transform> endPos;  // carried by the template only

    // Stays active, unlike other props; reacts to the first contact only, so the sequence plays once.
    void Execute(PlayerController& playerController) override;

private:
    void SwingCamera(PlayerController& playerController) const;
    void Walk(PlayerController& playerController, const std::vector<engine::Vector3>& path);

    bool _reached = false;
};
