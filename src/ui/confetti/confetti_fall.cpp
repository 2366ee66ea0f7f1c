#include "src/ui/confetti/confetti_fall.h"

#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr float kAboveTop = 40.0f;

engine::RectTransform* RectOf(engine::Transform* transform) {
    return dynamic_cast<engine::RectTransform*>(transform);
}

}  // namespace

void ConfettiFall::OnEnable() {
    _time = 0.0f;
    const engine::Transform& self = GetTransform();
    if (_pieces.empty()) {
        for (int i = 0; i < self.ChildCount(); ++i) {
            const engine::RectTransform* piece = RectOf(self.GetChild(i));
            _pieces.push_back(piece ? Piece{piece->AnchoredPosition(), piece->LocalEulerAngles().z}
                                    : Piece{});
        }
    }
}

void ConfettiFall::Update() {
    _time += engine::Time::DeltaTime();
    const engine::RectTransform* area = RectOf(&GetTransform());
    const float drop = (area ? area->GetRect().height : 1000.0f) + 2.0f * kAboveTop;
    const engine::Transform& self = GetTransform();
    const int count = std::min(self.ChildCount(), static_cast<int>(_pieces.size()));
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* piece = RectOf(self.GetChild(i));
        if (!piece) {
            continue;
        }
        // Spread the paces and phases by the piece's place in the list, so that no two move as one.
        const float pace = 1.0f + 0.37f * static_cast<float>(i % 5);
        const float phase = 1.7f * static_cast<float>(i);
        const engine::Vector2 start = _pieces[static_cast<std::size_t>(i)].start;
        // Heights count down from just above the top, where a piece that left at the bottom comes back.
        const float below = std::fmod(kAboveTop - start.y + fallSpeed * pace * _time, drop);
        piece->SetAnchoredPosition({start.x + sway * std::sin(2.0f * _time + phase), kAboveTop - below});
        const float turn = (i % 2 == 0 ? 1.0f : -1.0f) * spin * pace * _time;
        piece->SetLocalEulerAngles({0, 0, _pieces[static_cast<std::size_t>(i)].startAngle + turn});
    }
}
