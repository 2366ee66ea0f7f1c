#include "src/gameplay/floating_money_text.h"

#include <algorithm>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "src/pools/object_pool_manager.h"

namespace {

constexpr const char* kPoolPath = "ShowMoneyText";
constexpr float kShownSeconds = 0.5f;
constexpr float kDriftSeconds = 0.2f;
// A text shown while others float on the same side sits this many of its lines above the lowest free
// place.
constexpr float kLinesBetweenTexts = 1.2f;

// A text floating now: beside which character, on which side of it (its offset's x), on which line.
struct FloatingText {
    engine::Ref<engine::Transform> text;
    engine::Ref<engine::Transform> character;
    float side = 0;
    int line = 0;

    // Gone back to its pool (or destroyed) once it stops being shown beside its character.
    bool StillShown() const {
        return text && character && text->Object().ActiveSelf() && text->Parent() == character.Get();
    }
};

std::vector<FloatingText>& Floating() {
    static std::vector<FloatingText> floating;
    return floating;
}

// The lowest line on that side of the character that no text floating there holds.
int FreeLine(const engine::Transform& character, float side) {
    std::vector<bool> taken;
    for (const FloatingText& shown : Floating()) {
        if (shown.character.Get() == &character && shown.side == side) {
            taken.resize(std::max(taken.size(), static_cast<std::size_t>(shown.line) + 1));
            taken[static_cast<std::size_t>(shown.line)] = true;
        }
    }
    return static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
}

}  // namespace

void ShowFloatingMoneyText(engine::Transform& character, const engine::Vector3& offset, float rise,
                           const std::string& text, const engine::Color& color) {
    std::vector<FloatingText>& floating = Floating();
    std::erase_if(floating, [](const FloatingText& shown) { return !shown.StillShown(); });
    const int line = FreeLine(character, offset.x);
    engine::Transform* shown = VellFramework::ObjectPoolManager::VInstance()->Spawn(
        kPoolPath, engine::Vector3::Zero(), engine::Quaternion::Identity(), &character, kShownSeconds);
    if (!shown) {
        return;
    }
    std::erase_if(floating, [shown](const FloatingText& earlier) { return earlier.text.Get() == shown; });
    floating.push_back({shown, &character, offset.x, line});
    auto* label = shown->Object().GetComponentInChildren<engine::TextMesh>();
    const float lineHeight = label ? label->LineHeight() * shown->LossyScale().y : 0.0f;
    shown->SetPosition(character.Position() + offset +
                       engine::Vector3(0, static_cast<float>(line) * lineHeight * kLinesBetweenTexts, 0));
    engine::tween::MoveYTo(*shown, rise, kDriftSeconds).SetRelative();
    if (label) {
        label->text = text;
        label->color = color;
    }
    if (const engine::Camera* camera = engine::Camera::Main()) {
        shown->SetRotation(engine::Quaternion::LookRotation(camera->GetTransform().Forward()));
    }
}
