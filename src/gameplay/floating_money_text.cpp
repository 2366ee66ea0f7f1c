/*
 * Counts the texts already floating on the character, spawns one more from the pool as its child,
 * lifts it clear of the others, then starts its drift and fills in words and colour. The lifetime
 * is handed to Spawn, so nothing here has to take the text away again.
 */
#include "src/gameplay/floating_money_text.h"

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "src/pools/object_pool_manager.h"
#include "src/pools/pool_label.h"

namespace {

constexpr const char* kPoolPath = "ShowMoneyText";
constexpr float kShownSeconds = 0.5f;
constexpr float kDriftSeconds = 0.2f;
// A text shown while others still float sits this many of its lines above the previous one.
constexpr float kLinesBetweenTexts = 1.2f;

// The money texts still floating beside the character: its children from the text pool.
int ShownTexts(const engine::Transform& character) {
    int shown = 0;
    for (int i = 0; i < character.ChildCount(); ++i) {
        const engine::SceneObject& child = character.GetChild(i)->Object();
        const auto* label = child.GetComponent<PoolLabel>();
        if (child.ActiveSelf() && label && label->label.Path == kPoolPath) {
            ++shown;
        }
    }
    return shown;
}

}  // namespace

void ShowFloatingMoneyText(engine::Transform& character, const engine::Vector3& offset, float rise,
                           const std::string& text, const engine::Color& color) {
    // Counted before the spawn: the new text becomes a child of the character too and would
    // otherwise count itself.
    const int below = ShownTexts(character);
    engine::Transform* shown = VellFramework::ObjectPoolManager::VInstance()->Spawn(
        kPoolPath, engine::Vector3::Zero(), engine::Quaternion::Identity(), &character, kShownSeconds);
    if (!shown) {
        return;
    }
    auto* label = shown->Object().GetComponentInChildren<engine::TextMesh>();
    const float line = label ? label->LineHeight() * shown->LossyScale().y : 0.0f;
    shown->SetPosition(character.Position() + offset +
                       engine::Vector3(0, static_cast<float>(below) * line * kLinesBetweenTexts, 0));
    // Relative to the height just set, so the placement has to come first.
    engine::tween::MoveYTo(*shown, rise, kDriftSeconds).SetRelative();
    if (label) {
        label->text = text;
        label->color = color;
    }
    if (const engine::Camera* camera = engine::Camera::Main()) {
        shown->SetRotation(engine::Quaternion::LookRotation(camera->GetTransform().Forward()));
    }
}
