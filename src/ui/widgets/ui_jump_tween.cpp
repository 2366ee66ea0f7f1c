/*
 * Counts down in Update and starts a chain of four moves, in which the completion of one move
 * starts the next. Clearing active stops the countdown, but a chain already under way runs to its
 * end. The moves take 0.3 + 0.2 + 0.3 + 0.2 = 1 s, so loopbase must stay above that. Otherwise two
 * chains overlap, and their relative targets shift the element's resting place.
 */
#include "src/ui/widgets/ui_jump_tween.h"

#include <iterator>

#include "engine/math/vector3.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "src/ui/widgets/ui_tween.h"

namespace {

// One leg of the hop; scale and move have separate durations, and only the move's end leads on to
// the next leg.
struct HopStep {
    bool up;
    float scaleDuration;
    engine::Ease scaleEase;
    float moveDuration;
    engine::Ease moveEase;
};

// The last landing's scale settles a tenth of a second after the move ends.
constexpr HopStep kHop[] = {
    {true, 0.3f, engine::Ease::OutQuad, 0.3f, engine::Ease::OutQuad},
    {false, 0.2f, engine::Ease::OutBack, 0.2f, engine::Ease::Linear},
    {true, 0.3f, engine::Ease::OutQuad, 0.3f, engine::Ease::OutQuad},
    {false, 0.3f, engine::Ease::OutBack, 0.2f, engine::Ease::Linear},
};
constexpr int kSteps = static_cast<int>(std::size(kHop));

}  // namespace

void UIJumpTween::Awake() {
    rect = UiTween::RectOf(*this);
}

void UIJumpTween::Update() {
    if (!active) {
        return;
    }
    timer -= engine::Time::DeltaTime();
    if (timer <= 0.0f) {
        timer = loopbase;
        Tween();
    }
}

void UIJumpTween::Tween() {
    Hop(0);
}

void UIJumpTween::Hop(int step) {
    engine::RectTransform* element = rect.Get();
    // Step 4 is past the table and ends the chain, as does an element that is gone.
    if (!element || step >= kSteps) {
        return;
    }
    const HopStep& hop = kHop[step];
    const engine::Vector3 scale = hop.up ? engine::Vector3{scaleX, scaleY, 1.0f} : engine::Vector3{1, 1, 1};
    // Each target counts from where the element stands as the step begins.
    const float y = element->AnchoredPosition().y + (hop.up ? hight : -hight);
    // Ups and downs use the same height and cancel out: from y = 100 the targets are 180, 100, 180
    // and 100.
    engine::tween::ScaleTo(*element, scale, hop.scaleDuration).SetEase(hop.scaleEase);
    UiTween::AnchoredYTo(*element, y, hop.moveDuration)
        .SetEase(hop.moveEase)
        .OnComplete([self = engine::Ref<UIJumpTween>(this), step] {
            // The component may be destroyed while the move runs, so it is reached through a
            // reference that can turn null.
            if (self) {
                self->Hop(step + 1);
            }
        });
}
