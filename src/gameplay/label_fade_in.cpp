/*
 * Scales label and outline alpha by distance: Start records each label's offset and own alphas,
 * and LateUpdate applies OpacityAt to them.
 */
#include "src/gameplay/label_fade_in.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

float LabelFadeIn::OpacityAt(float z) const {
    // Becomes a hard cut at near, avoiding a zero divisor; otherwise z 14 with the defaults gives
    // (18 - 14) / 8 = 0.5.
    if (far <= near) {
        return z <= near ? 1.0f : 0.0f;
    }
    return std::clamp((far - z) / (far - near), 0.0f, 1.0f);
}

void LabelFadeIn::Start() {
    const float z = GetTransform().Position().z;
    for (engine::TextMesh* label : GetComponentsInChildren<engine::TextMesh>(true)) {
        _labels.push_back(
            {label, label->GetTransform().Position().z - z, label->color.a, label->outlineColor.a, -1});
    }
    // Applies the fade at once; the recorded -1 matches no opacity, forcing the first write.
    LateUpdate();
}

void LabelFadeIn::LateUpdate() {
    const float z = GetTransform().Position().z;
    for (Shown& shown : _labels) {
        const float opacity = OpacityAt(z + shown.along);
        if (opacity == shown.opacity || !shown.label) {
            continue;
        }
        shown.opacity = opacity;
        shown.label->color.a = shown.alpha * opacity;
        shown.label->outlineColor.a = shown.outlineAlpha * opacity;
    }
}
