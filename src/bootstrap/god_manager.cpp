/*
 * Polls the keyboard once per frame and turns key presses into calls on the level, game and panel
 * managers. Nothing is handled while the input or the level manager is absent. The checks are
 * independent, so several keys pressed in one frame all act, in the order written.
 */
#include "src/bootstrap/god_manager.h"

#include "engine/input/input.h"
#include "src/gameplay/ground_move.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/result/victory_panel.h"

namespace VellFramework {

void GodManager::Update() {
    const engine::Input* input = engine::Input::Current();
    LevelManager* levels = LevelManager::VInstance();
    if (!input || !levels) {
        return;
    }
    using engine::Key;
    if (input->GetKeyDown(Key::N)) {
        levels->LevelCompleted().ShowLevel(-1);
    }
    if (input->GetKeyDown(Key::M)) {
        if (GameManager* game = GameManager::VInstance()) {
            game->GameOver(true);
        }
        if (UIManager* panels = UIManager::VInstance()) {
            panels->ShowPanel<VictoryPanel>(false);
        }
    }
    if (input->GetKeyDown(Key::L)) {
        // The number is lowered first, since ShowLevel(-1) names no level itself: from 5, the
        // stored number becomes 4.
        levels->SetLevelNumber(levels->levelNumber() - 1);
        levels->ShowLevel(-1);
    }
    if (input->GetKeyDown(Key::R)) {
        levels->ShowLevel(-1);
    }
    if (input->GetKeyDown(Key::C)) {
        if (GameManager* game = GameManager::VInstance()) {
            // Adds to the present amount, so 250 becomes 1250.
            game->coinNumber.SetValue(game->coinNumber.Value() + 1000);
        }
    }
    if (input->GetKeyDown(Key::UpArrow)) {
        ChangeTrackSpeed(1);
    }
    if (input->GetKeyDown(Key::DownArrow)) {
        ChangeTrackSpeed(-1);
    }
}

void GodManager::ChangeTrackSpeed(float delta) {
    const LevelManager* levels = LevelManager::VInstance();
    const LevelBehaviour* level = levels ? levels->currentLevel.Get() : nullptr;
    if (!level) {
        return;
    }
    // Reaches only the movers under the current level; presses add up, so two of Up raise each
    // speed by 2.
    for (GroundMove* ground : level->GetComponentsInChildren<GroundMove>()) {
        ground->moveSpeed += delta;
    }
}

}  // namespace VellFramework
