/*
 * Drives one shared hole mask between levels, where scale 1 is closed and 0 is open. Close() makes
 * the mask if needed and runs it from 0 to 1; Open() reuses it and runs it back to 0.
 */
#include "src/ui/result/level_iris.h"

#include <utility>

#include "engine/math/vector2.h"
#include "engine/scene/scene_object.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "src/panel_manager/ui_manager.h"
#include "src/pools/res_manager.h"
#include "src/ui/hole_mask/hole_mask_panel.h"

namespace VellFramework::LevelIris {
namespace {

constexpr const char* kHoleMaskTemplate = "HoleMask";
constexpr float kOpenSeconds = 0.6f;
const engine::Vector2 kScreenMiddle{0, 0};

// The iris above every panel of the interface canvas, made from its template the first time.
HoleMaskPanel* MadeIris() {
    UIManager* ui = UIManager::VInstance();
    if (!ui) {
        return nullptr;
    }
    HoleMaskPanel* mask = HoleMaskPanel::Instance();
    if (!mask) {
        const auto source = ResManager::VInstance()->Load<engine::Template>(kHoleMaskTemplate);
        engine::SceneObject* made =
            source ? engine::Instantiate(*source, &ui->GetTransform(), true) : nullptr;
        // A template without the mask component also yields null, which makes Close() report
        // false.
        mask = made ? made->GetComponent<HoleMaskPanel>() : nullptr;
    }
    return mask;
}

}  // namespace

bool Close(float seconds, std::function<void()> onClosed) {
    HoleMaskPanel* mask = MadeIris();
    if (!mask) {
        return false;
    }
    mask->GetTransform().SetAsLastSibling();
    // The handler is in place before the scaling starts, so even a very short closing finds it.
    mask->OnComplete(std::move(onClosed));
    mask->DoScaleFromTo(kScreenMiddle, 0.0f, 1.0f, seconds);
    return true;
}

void Open() {
    HoleMaskPanel* mask = HoleMaskPanel::Instance();
    if (!mask) {
        return;
    }
    // Cleared first, so that a closing cut short cannot run its handler during the opening.
    mask->OnComplete(nullptr);
    mask->GetTransform().SetAsLastSibling();  // above the panels the next level showed
    mask->DoScaleTo(kScreenMiddle, 0.0f, kOpenSeconds);
}

}  // namespace VellFramework::LevelIris
