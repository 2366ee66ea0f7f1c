#pragma once

#include <vector>

#include "engine/render/text_mesh.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

// Fades in the labels below it as they come near: a label farther ahead than `far` (world z) is not
// drawn, one nearer than `near` is drawn as its template made it, and in between it fades, so that the
// amounts far down the track do not pile up into a clutter nobody can read.
class LabelFadeIn final : public engine::Behaviour {
public:
    float near = 10.0f;
    float far = 18.0f;

    // The share of its own opacity a label `z` ahead is drawn with.
    float OpacityAt(float z) const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Shown {
        engine::Ref<engine::TextMesh> label;
        float alpha;         // the template's
        float outlineAlpha;  // the template's
    };
    std::vector<Shown> _labels;
};
