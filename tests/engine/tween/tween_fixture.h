#pragma once

#include <cmath>
#include <string>

#include "engine/scene/component.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "tests/support/app_fixture.h"

namespace tween_test {

// A headless app, whose frames advance its tween manager after the routines.
class TweenFixture : public test_support::AppFixture {
protected:
    engine::Transform& MakeTransform(const std::string& name = "Target") {
        return Scene().CreateObject(name).GetTransform();
    }
    // Whole 60 Hz frames.
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60))); }

    engine::TweenManager& manager = App().GetTweens();
};

// A component with values of every kind, reached through a data member, member functions and free
// functions.
class Gauge : public engine::Component {
public:
    engine::Color tint = engine::Color::White();

    engine::Vector2 Anchor() const { return anchor_; }
    void SetAnchor(engine::Vector2 anchor) { anchor_ = anchor; }

    float level = 0;

private:
    engine::Vector2 anchor_;
};

inline float GaugeLevel(const Gauge& gauge) {
    return gauge.level;
}
inline void SetGaugeLevel(Gauge& gauge, float level) {
    gauge.level = level;
}

}  // namespace tween_test
