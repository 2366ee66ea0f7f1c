/*
 * Writes the amount on the gate's label at creation, then answers the character's touch with
 * animation, vibration, payment and floating text.
 */
#include "src/gameplay/reduce_money.h"

#include <string>

#include "src/feedback/vibrator_manager.h"
#include "src/gameplay/floating_money_text.h"
#include "src/gameplay/player_controller.h"
#include "src/level/game_manager.h"

void ReduceMoney::Awake() {
    if (moneyNumberText) {
        moneyNumberText->text = "-$" + std::to_string(moneyNumber);
    }
}

void ReduceMoney::Execute(PlayerController& playerController) {
    PropBase::Execute(playerController);
    playerController.ChangeAnimation("Dispirited", 0.1f);
    VibratorManager::Trigger(engine::HapticLevel::Failure);
    // The counter stops at 0, so 30 held against a cost of 50 leaves 0.
    VellFramework::GameManager::VInstance()->CostMoney(moneyNumber);
    ShowFloatingMoneyText(playerController.GetTransform(), {-1, 1, 0}, -0.2f,
                          "$-" + std::to_string(moneyNumber), engine::Color::Red());
}
