#include "src/level/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "src/core/event_manager.h"
#include "src/core/game_over.h"
#include "src/level/level_manager.h"
#include "src/level/money_stack.h"
#include "src/timers/timer_extensions.h"
#include "src/timers/timer_manager.h"

namespace VellFramework {

namespace {

// The current level's character's stack, if a level is on show.
MoneyStack* FindMoneyStack() {
    LevelManager* levelManager = LevelManager::VInstance();
    if (!levelManager || !levelManager->currentLevel) {
        return nullptr;
    }
    return levelManager->currentLevel->GetComponentInChildren<MoneyStack>();
}

}  // namespace

void GameManager::Awake() {
    currentRoomName =
        "Room" + std::to_string(engine::Prefs::GetInt(currentRoomName, kCurrentRoomNameDefault));
    // Before the handler is registered: the saved money makes no bills here.
    coinNumber.SetValue(engine::Prefs::GetInt(kMoneyNumberKey, kMoneyNumberDefault));
    coinNumber.RegisterOnValueChange({this, &GameManager::OnCoinNumberChanged});
}

bool GameManager::OnCoinNumberChanged(std::int32_t oldValue, std::int32_t newValue) {
    engine::Prefs::SetInt(kMoneyNumberKey, newValue);
    const engine::Ref<MoneyStack> stack = FindMoneyStack();
    // A timer with no repetitions still completes once: every change makes at least one tick. A bill
    // value of 0 or less cannot divide the change; such a change makes that one tick.
    const std::int64_t change = std::abs(std::int64_t{newValue} - oldValue);
    const int ticks = moneyValue > 0 ? static_cast<int>(change / moneyValue) : 0;
    const bool gain = newValue > oldValue;
    TimerManager* timers = TimerManager::VInstance();
    if (!timers) {
        return true;
    }
    const engine::Ref<VTimer> timer = timers->RegisterTimer(0, [stack, gain] {
        if (!stack) {
            return;
        }
        if (gain) {
            stack->PileUp("MoneyOnPeople");
        } else {
            stack->CostMoney();
        }
    });
    TimerExtensions::SetLoops(timer, ticks, 0.001f);
    return true;
}

void GameManager::CostMoney(int needNumber) {
    coinNumber.SetValue(coinNumber.Value() < needNumber ? 0 : coinNumber.Value() - needNumber);
}

void GameManager::GameOver(bool success) {
    if (LevelManager* levelManager = LevelManager::VInstance(); levelManager && levelManager->currentLevel) {
        levelManager->currentLevel->LevelOver(success, nullptr);
    }
    EventManager::VInstance()->Send<::GameOver>();
}

void GameManager::ChangeRoom() {
    const int stored = engine::Prefs::GetInt(kCurrentRoomNameKey, kCurrentRoomNameDefault);
    // min(stored + 1, 1) without the addition wrapping round at the largest int.
    engine::Prefs::SetInt(kCurrentRoomNameKey, stored >= 0 ? 1 : stored + 1);
}

}  // namespace VellFramework
