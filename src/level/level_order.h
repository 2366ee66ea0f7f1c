#pragma once

#include <memory>
#include <string>

#include "engine/templates/template.h"

// Loads a level template by an explicit number, from "Level/" followed by the number.
class LevelOrder {
public:
    // Null, with "Not find " + path logged, when there is no such template.
    std::shared_ptr<const engine::Template> GetLevelAsset(int levelNumber) const;
    static std::string GetLevelObjPath(int levelNumber);
};
