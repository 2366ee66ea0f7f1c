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
    // The props stay put on the track, which only slides: a label's z is the track's plus its own
    // distance along it, found once.
    struct Shown {
        engine::Ref<engine::TextMesh> label;
        float along;         // world z beyond this object's
        float alpha;         // the template's
        float outlineAlpha;  // the template's
        float opacity;       // last given
    };
    std::vector<Shown> _labels;
};
