/*
 * Keeps the coin text equal to the game manager's coinNumber. Awake writes the current value and
 * then subscribes, each change comes back through OnCoinNumberChanged, and OnDestroy unsubscribes.
 * The two icon accessors give other panels a transform to aim at.
 */
#include "src/ui/coins/coin_panel.h"

#include <string>

namespace VellFramework {

engine::Transform* CoinPanel::CoinTran() {
    engine::Image* icon = CoinIcon_Image();
    return icon ? &icon->GetTransform() : nullptr;
}

engine::Transform* CoinPanel::DiamondTran() {
    engine::Image* icon = DiamondIcon_Image();
    return icon ? &icon->GetTransform() : nullptr;
}

void CoinPanel::Awake() {
    _gameManager = GameManager::VInstance();
    // Without a game manager the text stays as the template has it and nothing is subscribed.
    if (!_gameManager) {
        return;
    }
    ShowCoinNumber(_gameManager->coinNumber.Value());
    _gameManager->coinNumber.RegisterOnValueChange({this, &CoinPanel::OnCoinNumberChanged});
}

void CoinPanel::OnDestroy() {
    if (GameManager* game = _gameManager.Get()) {
        // Must name the same object and method pair as the registration in Awake.
        game->coinNumber.UnRegisterOnValueChange({this, &CoinPanel::OnCoinNumberChanged});
    }
}

bool CoinPanel::OnCoinNumberChanged(std::int32_t /*oldValue*/, std::int32_t newValue) {
    ShowCoinNumber(newValue);
    return true;
}

void CoinPanel::ShowCoinNumber(std::int32_t value) {
    if (engine::Text* number = CoinNumber_Text()) {
        number->text = std::to_string(value);
    }
}

}  // namespace VellFramework
