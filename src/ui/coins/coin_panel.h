#pragma once

#include <cstdint>

#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "src/level/game_manager.h"
#include "src/ui/coins/coin_panel_property.h"

namespace VellFramework {

// The always-visible money counter: shows the game's money and follows every change of it.
class CoinPanel : public CoinPanelProperty {
public:
    // The coin icon, where flying coins land by default; null without one.
    engine::Transform* CoinTran();
    engine::Transform* DiamondTran();

protected:
    // Shows the money and follows it; takes the place of the base's button registration.
    void Awake() override;
    void OnDestroy() override;

private:
    bool OnCoinNumberChanged(std::int32_t oldValue, std::int32_t newValue);
    void ShowCoinNumber(std::int32_t value);

    // Followed until this panel goes, so the counter never calls a panel that no longer exists.
    engine::Ref<GameManager> _gameManager;
};

}  // namespace VellFramework
