#pragma once

#include <optional>
#include <string>

namespace engine {
class AssetCatalog;
}

namespace room_runner {

// The templates the game cannot start without (the scene, the levels and the panels), each level with its
// LevelBehaviour on the root object (without it the level is built but never runs). Empty when all are
// sound, otherwise which template is missing or broken, or lacks what.
std::optional<std::string> CheckRequiredTemplates(engine::AssetCatalog& assets);

}  // namespace room_runner
