/*
 * Writes the amount on the prop's label, and on contact adds it to the shared coin counter with
 * sound, haptics and a floating text.
 */
#include "src/gameplay/money.h"

#include <string>

#include "src/feedback/audio_manager.h"
#include "src/feedback/vibrator_manager.h"
#include "src/gameplay/floating_money_text.h"
#include "src/gameplay/player_controller.h"
#include "src/level/game_manager.h"

void Money::Awake() {
    // The label is written once here, so moneyNumber must be set before Awake.
    if (moneyNumberText) {
        moneyNumberText->text = "+$" + std::to_string(moneyNumber);
    }
}

void Money::Execute(PlayerController& playerController) {
    PropBase::Execute(playerController);
    if (auto* audio = VellFramework::AudioManager::VInstance()) {
        audio->PlayInSeries("Get", 1);  // a run of pickups climbs in pitch
    }
    VibratorManager::Trigger(engine::HapticLevel::SoftImpact);
    auto& counter = VellFramework::GameManager::VInstance()->coinNumber;
    // Goes through SetValue with the new total, not the amount: 20 plus 5 passes 25.
    counter.SetValue(counter.Value() + moneyNumber);
    ShowFloatingMoneyText(playerController.GetTransform(), {1, 1, 0}, 0.2f,
                          "+$" + std::to_string(moneyNumber), engine::Color::Green());
}
