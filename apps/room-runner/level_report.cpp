#include "apps/room-runner/level_report.h"

#include <cmath>
#include <cstdio>

#include "src/level/furniture.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"

namespace room_runner {
namespace {

// Entries without a furniture object count as not owned.
int OwnedItems(const RoomController& room) {
    int owned = 0;
    for (const auto& [name, furniture] : room.furnitures.Entries()) {
        owned += furniture && furniture->isHave ? 1 : 0;
    }
    return owned;
}

}  // namespace

void LevelReport::Observe() {
    VellFramework::LevelManager* levels = VellFramework::LevelManager::VInstance();
    if (!levels) {
        return;
    }
    const int number = levels->levelNumber();
    // Counted by the level flow rather than read off the number, which stays put at the largest int.
    const int completedInRun = levels->LevelsCompleted();
    const bool finished = completedSeen_ && completedInRun > *completedSeen_ && levelNumber_ != 0;
    completedSeen_ = completedInRun;
    if (finished) {
        ++completed_;
        if (line_) {
            char text[160];
            std::snprintf(text, sizeof text, "level %d: money %d, items bought %d, room %d progress %d%%",
                          levelNumber_, moneyAtFinish_, ownedLast_ - ownedAtStart_, roomNumber_,
                          static_cast<int>(std::floor(progressLast_ * 100.0f + 1e-4f)));
            line_(text);
        }
    }
    LevelBehaviour* level = levels->currentLevel.Get();
    const RoomController* room = level ? level->roomController.Get() : nullptr;
    if (level != level_.Get() || number != levelNumber_) {
        level_ = level;
        levelNumber_ = number;
        ownedAtStart_ = ownedLast_ = room ? OwnedItems(*room) : 0;
        roomNumber_ = room ? room->roomNumber : 0;
        moneyAtFinish_ = 0;
    }
    if (room && room->furnitures.Count() > 0) {
        // A room that reached its goal is cleared at the finish; keep what it showed before.
        ownedLast_ = OwnedItems(*room);
        progressLast_ = room->GetTheLockRateOfProgress();
    }
    // Play stops at the finish; the counter then stands until the next level resets it.
    if (levels->Playing()) {
        const auto* game = VellFramework::GameManager::VInstance();
        moneyAtFinish_ = game ? game->coinNumber.Value() : 0;
    }
}

}  // namespace room_runner
