/*
 * Reads whether the current level finished its room, and shows or hides the confetti panel through
 * UIManager.
 */
#include "src/ui/result/room_complete_moment.h"

#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/confetti/confetti_panel.h"

namespace VellFramework::RoomCompleteMoment {

bool RoomFinished() {
    const LevelManager* levels = LevelManager::VInstance();
    return levels && levels->currentLevel && levels->currentLevel->roomFinished;
}

void Celebrate() {
    if (UIManager* ui = UIManager::VInstance()) {
        ui->ShowPanel<ConfettiPanel>();
    }
}

void EndCelebration() {
    if (UIManager* ui = UIManager::VInstance()) {
        ConfettiPanel* confetti = nullptr;
        // Hides confetti that exists and is showing, so ending a level without a celebration
        // changes nothing.
        if (ui->GetPanel(confetti) && confetti->isShowing()) {
            ui->HidePanel<ConfettiPanel>();
        }
    }
}

}  // namespace VellFramework::RoomCompleteMoment
