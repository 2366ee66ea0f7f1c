/*
 * Builds a template path from a level number and loads it. The number does not cycle as in
 * LevelManager: 4 gives "Level/4" here, "Level1" there.
 */
#include "src/level/level_order.h"

#include "engine/log/log.h"
#include "src/pools/res_manager.h"

std::shared_ptr<const engine::Template> LevelOrder::GetLevelAsset(int levelNumber) const {
    const std::string path = GetLevelObjPath(levelNumber);
    std::shared_ptr<const engine::Template> level =
        VellFramework::ResManager::VInstance()->Load<engine::Template>(path);
    if (!level) {
        engine::LogError("Not find " + path);
    }
    return level;
}

std::string LevelOrder::GetLevelObjPath(int levelNumber) {
    return "Level/" + std::to_string(levelNumber);
}
