/*
 * Loads each template the game needs from the asset catalog and reports the first that fails, as a
 * message. Once all of them load, the level templates are looked at again for a LevelBehaviour on
 * their root.
 */
#include "apps/room-runner/level_templates_check.h"

#include <typeinfo>

#include "engine/assets/asset_catalog.h"
#include "engine/templates/template.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"

namespace room_runner {
namespace {

// The levels cycle through these templates.
constexpr int kLevelTemplates = 3;

constexpr const char* kRequiredTemplates[] = {"Scene",     "Level1",       "Level2",   "Level3",
                                              "GamePanel", "VictoryPanel", "CoinPanel"};

bool HasLevelBehaviour(const engine::Template& level) {
    // A root may itself be a nested template, and that one's root another, so the chain is
    // followed to the innermost root, whose components are searched.
    const engine::TemplateNode* root = &level.root;
    while (root->nested) {
        root = &root->nested->root;
    }
    for (const engine::TemplateComponent& component : root->components) {
        // This matches the exact type: a class derived from LevelBehaviour would not count.
        if (component.type->cppType == typeid(LevelBehaviour)) {
            return true;
        }
    }
    return false;
}

// Every level the game can show carries its LevelBehaviour on the root object.
std::optional<std::string> CheckLevelTemplates(engine::AssetCatalog& assets) {
    for (int number = 1; number <= kLevelTemplates; ++number) {
        // The key comes from the level manager, not from the list above, so a level it names
        // differently is still loaded and checked here.
        const std::string key = VellFramework::LevelManager::GetLevelObjPath(number);
        const auto level = assets.Load<engine::Template>(key);
        if (!level) {
            return "content is missing or broken: template \"" + key + "\"";
        }
        if (!HasLevelBehaviour(*level)) {
            return "content is broken: template \"" + key + "\" (" + level->file.string() +
                   ") has no LevelBehaviour on its root object";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckRequiredTemplates(engine::AssetCatalog& assets) {
    for (const char* key : kRequiredTemplates) {
        if (!assets.Load<engine::Template>(key)) {
            return "content is missing or broken: template \"" + std::string(key) + "\" in " +
                   assets.Root().string();
        }
    }
    return CheckLevelTemplates(assets);
}

}  // namespace room_runner
