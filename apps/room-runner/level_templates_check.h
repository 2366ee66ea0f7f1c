#pragma once

#include <optional>
#include <string>

namespace engine {
class AssetCatalog;
}

namespace room_runner {

// Every level the game can show must carry its LevelBehaviour on the root object: without it the
// level is built but never runs. Empty when all are sound, otherwise which template lacks what.
std::optional<std::string> CheckLevelTemplates(engine::AssetCatalog& assets);

// The templates the game cannot start without (the scene, the levels and the panels), the levels checked
// as above. Empty when all load, otherwise what is missing or broken.
std::optional<std::string> CheckRequiredTemplates(engine::AssetCatalog& assets);

}  // namespace room_runner
