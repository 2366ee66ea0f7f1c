/*
 * Brings the game up in one pass from Awake: the frame rate, then the managers, then what the
 * player sees and hears. StartGame finds the managers through VInstance() and skips a part whose
 * manager is absent, so RegisterManagers has to run before it.
 */
#include "src/bootstrap/game_app.h"

#include <utility>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "src/bootstrap/god_manager.h"
#include "src/feedback/audio_manager.h"
#include "src/level/level_manager.h"
#include "src/panel_manager/ui_manager.h"
#include "src/pools/object_pool_manager.h"
#include "src/ui/coins/coin_panel.h"
#include "src/ui/hud/game_panel.h"

namespace {

// The effects gameplay spawns often, in the order they are filled.
constexpr std::pair<const char*, int> kPrewarmedPools[] = {
    {"MoneyOnPeople", 20}, {"CostMoney", 5}, {"ShowMoneyText", 10}, {"MagicPillarBlastBlue", 2}};

// The music plays under the cues, quiet enough to leave them clear.
constexpr float kMusicVolume = 0.35f;

}  // namespace

void GameApp::Awake() {
    engine::Time::SetTargetFrameRate(60);
    RegisterManagers();
    StartGame();
}

void GameApp::RegisterManagers() {
    Object().AddComponent<VellFramework::GodManager>();

    GetScene()->CreateObject("ObjectPoolManager").AddComponent<VellFramework::ObjectPoolManager>();
    // Relies on the component added just above: the pool manager must exist before its instance is
    // used.
    VellFramework::ObjectPoolManager* pools = VellFramework::ObjectPoolManager::VInstance();
    // Each pair gives a path and a count, so the first call asks for 20 of "MoneyOnPeople" and the
    // last for 2 of "MagicPillarBlastBlue".
    for (const auto& [path, count] : kPrewarmedPools) {
        pools->AddPoolObjectNumberTo(path, count);
    }

    if (engine::SceneObject* ui = GetScene()->Find("[UI]")) {
        ui->AddComponent<VellFramework::UIManager>();
    }
}

void GameApp::StartGame() {
    if (VellFramework::UIManager* panels = VellFramework::UIManager::VInstance()) {
        panels->ShowPanel<VellFramework::GamePanel>(false);
        panels->ShowPanel<VellFramework::CoinPanel>(false);
    }
    if (VellFramework::LevelManager* levels = VellFramework::LevelManager::VInstance()) {
        // The -1 stands for the saved level, not for a level of that number.
        levels->ShowLevel(-1);
    }
    if (VellFramework::AudioManager* audio = VellFramework::AudioManager::VInstance()) {
        audio->PlayMusic("Music", kMusicVolume);
    }
}
