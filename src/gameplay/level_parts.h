#pragma once

#include <vector>

#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"

// The room of the current level; null without one.
inline RoomController* CurrentRoom() {
    auto* levels = VellFramework::LevelManager::VInstance();
    LevelBehaviour* level = levels ? levels->currentLevel.Get() : nullptr;
    return level ? level->roomController.Get() : nullptr;
}

// The components of type T on the current level's active objects, enabled or not; none without a level.
template <class T>
std::vector<T*> CurrentLevelParts() {
    auto* levels = VellFramework::LevelManager::VInstance();
    LevelBehaviour* level = levels ? levels->currentLevel.Get() : nullptr;
    return level ? level->GetComponentsInChildren<T>() : std::vector<T*>{};
}
