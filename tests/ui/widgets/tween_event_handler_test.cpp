/*
 * Tests an animation that moves a float field of a component, found by name in the component
 * registry, towards a target. The handler turns the duration into a fixed step per frame using the
 * measured frame rate, adds it each frame, and calls the completion callback in the frame after
 * the value has passed the target. The tests run at a fixed 50 frames per second so that steps and
 * frame counts can be worked out. They also cover targets already reached, chained animations and
 * fields that must be refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/scene/behaviour.h"
#include "engine/templates/component_registry.h"
#include "engine/time/virtual_time_source.h"
#include "src/ui/widgets/register_widgets_components.h"
#include "src/ui/widgets/tween_event_handler.h"
#include "src/ui/widgets/v_tween_extend.h"
#include "tests/support/app_fixture.h"

namespace {

// One field of each kind: only the float can be animated, and the integer and the string serve the
// refusal cases.
class Gauge : public engine::Behaviour {
public:
    float level = 0.0f;
    int count = 0;
    std::string label;
};

// Has a float field of the same name but is never registered, so a lookup by type must fail.
class Unregistered : public engine::Behaviour {
public:
    float level = 0.0f;
};

// A headless app on a steady 50 frames per second.
class FieldTween : public ::testing::Test {
protected:
    FieldTween() {
        engine::AppSettings settings;
        // The app needs the folder's path in its settings, so it is built in the constructor body,
        // and the folder is declared first so that it outlives the app.
        settings.platform.dataFolder = folder_.Path() / "data";
        app_.emplace(settings, std::make_unique<engine::VirtualTimeSource>(0.02));
        RegisterWidgetsComponents();
        engine::ComponentRegistry::Global()
            .Register<Gauge>("Gauge")
            .Field("level", &Gauge::level)
            .Field("count", &Gauge::count)
            .Field("label", &Gauge::label);
        gauge = &app_->GetScene().CreateObject("Gauge").AddComponent<Gauge>();
        app_->RunFrames(3);  // a frame rate to measure
    }
    void TearDown() override { app_.reset(); }

    void StepFrames(int count) { app_->RunFrames(count); }

    test_support::TempFolder folder_;
    std::optional<engine::App> app_;
    // Owned by the scene, so it is valid only until TearDown destroys the app.
    Gauge* gauge = nullptr;
};

TEST_F(FieldTween, ClimbsByAFixedStepAndCompletesTheFrameAfterPassingTheTarget) {
    engine::LogCapture log;
    int completions = 0;
    Gauge& chained = VTweenExtend::Tween(*gauge, "level", 10, 1, [&] { ++completions; });
    // The call returns the component it was given, so that calls can be chained.
    EXPECT_EQ(&chained, gauge);
    const TweenEventHandler& handler = VTweenExtend::GetTweenEventHandler(*gauge);
    // Ten units in 1 s at 50 frames per second make 10 / 50 = 0.2 per frame.
    EXPECT_NEAR(handler.rate, 0.2f, 1e-5f);

    std::vector<float> levels;
    // The cap of 100 frames is twice the expected length and ends the loop if the callback never
    // comes.
    while (completions == 0 && levels.size() < 100) {
        StepFrames(1);
        levels.push_back(gauge->level);
    }
    ASSERT_EQ(completions, 1);
    EXPECT_NEAR(levels.front(), 0.2f, 1e-5f);
    const std::size_t completionFrame = levels.size() - 1;
    // The last move passed the target; the completing frame left the field as it was.
    EXPECT_GT(levels[completionFrame - 1], 10.0f);
    EXPECT_LE(levels[completionFrame - 2], 10.0f);
    EXPECT_LE(levels.back(), 10.2f + 1e-4f);
    EXPECT_EQ(levels.back(), levels[completionFrame - 1]);
    // Fifty steps of 0.2 add up to about 10. If rounding puts the sum just above, index 50
    // completes; if not, one more step to about 10.2 is needed and index 51 completes.
    EXPECT_TRUE(completionFrame == 50 || completionFrame == 51) << completionFrame;
    EXPECT_FALSE(handler.start);

    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines().front().text;
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    // It must hold before the rest is read as a number.
    ASSERT_EQ(line.rfind("time", 0), 0u) << line;
    // The logged time covers the frames before the completing one, for example 50 x 0.02 = 1.0 s.
    EXPECT_NEAR(std::stof(line.substr(4)), completionFrame * 0.02f, 1e-4f) << line;

    StepFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(gauge->level, levels.back());
}

TEST_F(FieldTween, ATargetAtOrBelowTheValueCompletesOnTheFirstFrameWithoutMoving) {
    // One target equals the current value and one lies below it. Neither may pull the field down.
    for (const float target : {5.0f, 2.0f}) {
        SCOPED_TRACE(target);
        gauge->level = 5.0f;
        int completions = 0;
        VTweenExtend::Tween(*gauge, "level", target, 1, [&] { ++completions; });
        StepFrames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(gauge->level, 5.0f);
        StepFrames(3);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(gauge->level, 5.0f);
    }
}

TEST_F(FieldTween, ACompletionHandlerMayStartTheNextAnimation) {
    // The callback starts an animation on the same handler while that handler is still completing
    // the first, so completing must not wipe out the new state afterwards.
    VTweenExtend::Tween(*gauge, "level", 1, 0.1f, [this] { VTweenExtend::Tween(*gauge, "level", 2, 0.1f); });
    // Twenty frames are 0.4 s, twice the 0.2 s that the two animations take together. The first
    // alone would stop a little above 1, so passing 2 shows that the second ran.
    StepFrames(20);
    EXPECT_GT(gauge->level, 2.0f);
    EXPECT_LT(gauge->level, 2.3f);
}

TEST_F(FieldTween, FieldsThatCannotBeTweenedAreRefusedWithAClearErrorAndChangeNothing) {
    Unregistered& stranger = gauge->Object().AddComponent<Unregistered>();
    struct Case {
        engine::Component* owner;
        const char* field;
        const char* error;
    };
    // A misspelt name, two fields of the wrong type, and a component whose type is not registered.
    const Case cases[] = {
        {gauge, "levle", "TweenEventHandler: Gauge has no field \"levle\""},
        {gauge, "count", "TweenEventHandler: Gauge.count is not a float field"},
        {gauge, "label", "TweenEventHandler: Gauge.label is not a float field"},
        {&stranger, "level", "TweenEventHandler: Unregistered is not a registered component type"},
    };
    TweenEventHandler& handler = VTweenExtend::GetTweenEventHandler(*gauge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new capture for each case, so an earlier error cannot satisfy a later check.
        engine::LogCapture log;
        EXPECT_FALSE(handler.tween(*c.owner, c.field, 10, 1));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        EXPECT_FALSE(handler.start);
    }
    // Running some frames shows that no refused request was left behind to move a field later.
    StepFrames(5);
    EXPECT_EQ(gauge->count, 0);
    EXPECT_EQ(gauge->level, 0.0f);
}

}  // namespace
