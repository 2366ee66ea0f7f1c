/*
 * Runs as a chain of two tweens started in Awake: one leg to the left marker, then an endless yoyo
 * between there and the right one. With isOpen off, the marker positions are still recorded but
 * nothing moves.
 */
#include "src/gameplay/move_around.h"

#include "engine/tween/tween.h"

void MoveAround::Awake() {
    if (!left || !right) {
        return;
    }
    leftPos = left->Position();
    rightPos = right->Position();
    if (!isOpen) {
        return;
    }
    engine::Transform& transform = GetTransform();
    // Durations use the full 3D distance, as the markers were placed.
    const float toLeft = engine::Vector3::Distance(transform.Position(), leftPos) / speed;
    engine::tween::MoveXTo(transform, leftPos.x, toLeft)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<MoveAround>(this)] {
            // The component may be destroyed during the first leg; then no second leg starts.
            if (!self) {
                return;
            }
            engine::Transform& moved = self->GetTransform();
            const float across = engine::Vector3::Distance(moved.Position(), self->rightPos) / self->speed;
            engine::tween::MoveXTo(moved, self->rightPos.x, across)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo);
        });
}
