#pragma once

#include <cstdint>
#include <string>

#include "src/core/bindable_property.h"
#include "src/core/mono_singleton.h"
#include "src/data/pref_keys.h"

namespace VellFramework {

// Owns the run's money counter and plays every change of it out as bills added to or taken off the
// character's stack, one per tick. Ends a level on behalf of the finish line.
class GameManager : public MonoSingleton<GameManager> {
public:
    // The money counter; every reader and writer of money goes through it. Each change is saved.
    VELL_KIT::VellFramework::BindableProperty<std::int32_t> coinNumber;
    // Holds the preference key of the room index until creation, then "Room" followed by that index.
    std::string currentRoomName{kCurrentRoomNameKey};
    // Money one bill on the stack stands for.
    int moneyValue = 50;

    // Completes the current level if it is still being played, and always sends a GameOver event.
    void GameOver(bool success);
    // Advances the stored room index, which stays at 1 (the room shown comes from "RoomNumber").
    void ChangeRoom();
    // Spends money; the counter never goes below 0.
    void CostMoney(int needNumber);
    void GameStart() {}

protected:
    void Awake() override;

private:
    bool OnCoinNumberChanged(std::int32_t oldValue, std::int32_t newValue);
};

}  // namespace VellFramework
