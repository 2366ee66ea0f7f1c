#include "src/gameplay/label_fade_in.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

float LabelFadeIn::OpacityAt(float z) const {
    if (far <= near) {
        return z <= near ? 1.0f : 0.0f;
    }
    return std::clamp((far - z) / (far - near), 0.0f, 1.0f);
}

void LabelFadeIn::Start() {
    for (engine::TextMesh* label : GetComponentsInChildren<engine::TextMesh>(true)) {
        _labels.push_back({label, label->color.a, label->outlineColor.a});
    }
    LateUpdate();
}

void LabelFadeIn::LateUpdate() {
    for (const Shown& shown : _labels) {
        if (!shown.label || !shown.label->Object().ActiveInHierarchy()) {
            continue;
        }
        const float opacity = OpacityAt(shown.label->GetTransform().Position().z);
        shown.label->color.a = shown.alpha * opacity;
        shown.label->outlineColor.a = shown.outlineAlpha * opacity;
    }
}
