/*
 * Moves the object along a curve by stepping one parameter from 0 to 1 over successive frames.
 * Awake fixes the three points, and Update places the object through GetBezierPos before it
 * advances the timer. A timer above 1 means no flight.
 */
#include "src/ui/widgets/bezier.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace {

constexpr int kMiddleButton = 2;
constexpr float kIdle = 10.0f;

}  // namespace

void Bezier::Awake() {
    if (trans.size() < 3 || !trans[0] || !trans[1] || !trans[2]) {
        engine::LogError("Bezier needs three markers in trans: " + Object().Path());
        SetEnabled(false);
        return;
    }
    p0 = trans[0]->Position();
    p1 = trans[1]->Position();
    p2 = trans[2]->Position();
}

void Bezier::Update() {
    if (timer <= 1.0f) {
        GetTransform().SetPosition(GetBezierPos(timer));
        // The clamp below yields exactly 1, so equality is a reliable test for the end, which the
        // object has just reached.
        if (timer == 1.0f) {
            timer = kIdle;
        } else {
            // Clamped, so that the last frame of a flight lands exactly on the end marker.
            timer = std::min(timer + engine::Time::DeltaTime() / ztime, 1.0f);
        }
    }
    const engine::Input* input = engine::Input::Current();
    if (input && input->GetPointerButtonDown(kMiddleButton)) {
        // Read after the move, so a press shows from the next frame; during a flight it starts
        // over from p0.
        timer = 0.0f;
    }
}

engine::Vector3 Bezier::GetBezierPos(float t) const {
    const float u = 1.0f - t;
    // The weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
    return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}
