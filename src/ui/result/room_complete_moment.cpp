/*
 * Joins the confetti and the iris into the steps that VictoryPanel calls when a won level finished
 * its room. Celebrate runs as the panel shows, CloseOnFinishedRoom on the continue click, and
 * OpenOnNextRoom after the next level has been asked for. Closing and opening share one mask,
 * whose scale runs from 0 for open to 1 for closed.
 */
#include "src/ui/result/room_complete_moment.h"

#include "engine/scene/scene_object.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/pools/res_manager.h"
#include "src/ui/confetti/confetti_panel.h"
#include "src/ui/hole_mask/hole_mask_panel.h"
#include "src/ui/ui_manager.h"

namespace VellFramework::RoomCompleteMoment {
namespace {

constexpr const char* kHoleMaskTemplate = "HoleMask";
constexpr float kOpenSeconds = 0.6f;
const engine::Vector2 kScreenMiddle{0, 0};

// The iris above every panel of the interface canvas, made from its template the first time.
HoleMaskPanel* HoleMask() {
    UIManager* ui = UIManager::VInstance();
    if (!ui) {
        return nullptr;
    }
    // A mask made earlier is reused; the template is loaded only when there is none.
    HoleMaskPanel* mask = HoleMaskPanel::Instance();
    if (!mask) {
        const auto source = ResManager::VInstance()->Load<engine::Template>(kHoleMaskTemplate);
        engine::SceneObject* made =
            source ? engine::Instantiate(*source, &ui->GetTransform(), true) : nullptr;
        mask = made ? made->GetComponent<HoleMaskPanel>() : nullptr;
    }
    if (mask) {
        // Later siblings draw on top, and panels made since the last use would otherwise cover the
        // mask.
        mask->GetTransform().SetAsLastSibling();
    }
    return mask;
}

}  // namespace

bool RoomFinished() {
    const LevelManager* levels = LevelManager::VInstance();
    // With no manager or no current level the answer is false, so callers need no checks of their
    // own.
    return levels && levels->currentLevel && levels->currentLevel->roomFinished;
}

void Celebrate() {
    if (UIManager* ui = UIManager::VInstance()) {
        ui->ShowPanel<ConfettiPanel>();
    }
}

void CloseOnFinishedRoom(float seconds) {
    if (HoleMaskPanel* mask = HoleMask()) {
        // This closing needs no completion handler: the victory panel's own hide leads to the
        // opening.
        mask->OnComplete(nullptr);
        mask->DoScaleFromTo(kScreenMiddle, 0.0f, 1.0f, seconds);
    }
}

void OpenOnNextRoom() {
    if (UIManager* ui = UIManager::VInstance()) {
        ui->HidePanel<ConfettiPanel>();
    }
    // Asks for an existing mask instead of calling HoleMask, so opening never builds one. If the
    // panel was hidden without a continue click and no mask exists, there is nothing to open.
    if (HoleMaskPanel* mask = HoleMaskPanel::Instance()) {
        mask->GetTransform().SetAsLastSibling();  // above the panels the next level showed
        mask->DoScaleTo(kScreenMiddle, 0.0f, kOpenSeconds);
    }
}

}  // namespace VellFramework::RoomCompleteMoment
