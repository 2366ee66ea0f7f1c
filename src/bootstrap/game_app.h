#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

// Starts the game when the scene is created: frame rate, developer keys, prewarmed pools, the panel
// manager on "[UI]", the HUD and the coin counter, and the saved level.
class GameApp final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> fdsa;
    engine::Ref<engine::Transform> temp;

    // Brings up the managers the scene does not hold.
    void RegisterManagers();
    void Init() { RegisterManagers(); }
    // Shows the HUD, the coin counter and the saved level.
    void StartGame();

protected:
    void Awake() override;
};
