#include "src/gameplay/floating_money_text.h"

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "src/pools/object_pool_manager.h"

namespace {

constexpr float kShownSeconds = 0.5f;
constexpr float kDriftSeconds = 0.2f;

}  // namespace

void ShowFloatingMoneyText(engine::Transform& character, const engine::Vector3& offset, float rise,
                           const std::string& text, const engine::Color& color) {
    engine::Transform* shown = VellFramework::ObjectPoolManager::VInstance()->Spawn(
        "ShowMoneyText", engine::Vector3::Zero(), engine::Quaternion::Identity(), &character, kShownSeconds);
    if (!shown) {
        return;
    }
    shown->SetPosition(character.Position() + offset);
    engine::tween::MoveYTo(*shown, rise, kDriftSeconds).SetRelative();
    if (auto* label = shown->Object().GetComponentInChildren<engine::TextMesh>()) {
        label->text = text;
        label->color = color;
    }
    if (const engine::Camera* camera = engine::Camera::Main()) {
        shown->SetRotation(engine::Quaternion::LookRotation(camera->GetTransform().Forward()));
    }
}
