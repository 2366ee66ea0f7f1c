#include "src/ui/widgets/tween_event_handler.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/common/number_text.h"
#include "engine/log/log.h"
#include "engine/scene/type_name.h"
#include "engine/time/time.h"

namespace {

// Writes `value` into the field; an error message when the field does not take a float.
std::string Store(const engine::FieldInfo& info, engine::Component& owner, float value) {
    std::vector<std::string> unusedReferences;
    return info.read(&owner, nlohmann::json(value), nullptr, unusedReferences);
}

}  // namespace

bool TweenEventHandler::tween(engine::Component& owner, std::string_view field, float target, float duration,
                              std::function<void()> onComplete) {
    const std::string where = "TweenEventHandler: " + engine::TypeLabel(typeid(owner));
    const engine::ComponentType* type = engine::ComponentRegistry::Global().TypeOf(owner);
    if (!type) {
        engine::LogError(where + " is not a registered component type");
        return false;
    }
    const engine::FieldInfo* info = type->FindField(field);
    if (!info) {
        engine::LogError(where + " has no field \"" + std::string(field) + "\"");
        return false;
    }
    const nlohmann::json current = info->write(owner);
    // Writing the value back proves that the field takes a float, before anything is changed.
    if (!current.is_number() || !Store(*info, owner, current.get<float>()).empty()) {
        engine::LogError(where + "." + std::string(field) + " is not a float field");
        return false;
    }
    this->target = target;
    this->onComplete = std::move(onComplete);
    this->owner = &owner;
    this->field = std::string(field);
    t = type;
    original = current.get<float>();
    start = true;
    // Frames the animation should take at the frame rate of the moment; at least one, also before the
    // first frame, when there is no frame rate yet.
    const float frameTime = engine::Time::SmoothDeltaTime();
    const float frames = frameTime > 0.0f ? std::max(duration / frameTime, 1.0f) : 1.0f;
    rate = (target - original) / frames;
    return true;
}

void TweenEventHandler::Update() {
    if (!start) {
        return;
    }
    if (!owner) {
        start = false;
        return;
    }
    // A rate of 0 (a target equal to the value) would keep writing the same value for ever.
    if (rate > 0.0f && original <= target) {
        original += rate;
        Write(original);
    } else {
        // Cleared before the handler runs, so that it may start the next animation on this handler.
        start = false;
        const std::function<void()> done = std::exchange(onComplete, nullptr);
        if (done) {
            done();
        }
        engine::Log("time" + engine::FloatText(time));
    }
    time += engine::Time::DeltaTime();
}

void TweenEventHandler::Write(float value) {
    const engine::FieldInfo* info = t ? t->FindField(field) : nullptr;
    if (info) {
        Store(*info, *owner, value);
    }
}
