/*
 * Tests a component that flies an object along a quadratic curve through three markers when the
 * middle mouse button is clicked. The tests build the scene from a template, script the click, and
 * follow the position frame by frame at 60 frames per second. A click takes effect on the position
 * one frame later, which is why each is followed by a single step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/math/vector3.h"
#include "src/ui/widgets/bezier.h"
#include "tests/ui/widgets/widgets_fixture.h"

namespace {

using widgets_test::WidgetsFixture;

class BezierTest : public WidgetsFixture {
protected:
    // Markers at (0, 0, 0), (5, 10, 0) and (10, 0, 0); the flier starts elsewhere.
    Bezier& MakeFlier() {
        // The flier rests at (0, -5, 0), off the curve, so a flight that began without a click
        // would show. A ztime of 2 means 120 frames.
        engine::SceneObject& root = Build("Flight", R"({"name": "Flight", "children": [
            {"name": "Start"},
            {"name": "Control", "transform": {"localPosition": [5, 10, 0]}},
            {"name": "End", "transform": {"localPosition": [10, 0, 0]}},
            {"name": "Flier", "transform": {"localPosition": [0, -5, 0]},
             "components": [{"type": "Bezier", "ztime": 2,
                             "trans": [{"ref": "Start"}, {"ref": "Control"}, {"ref": "End"}]}]}]})");
        return *root.GetTransform().Find("Flier")->Object().GetComponent<Bezier>();
    }

    // The middle button goes down in the next frame and up in the one after; runs the first of them.
    void MiddleClick() {
        auto script = std::make_unique<engine::ScriptedInput>();
        const int next = Clock().FrameCount() + 1;
        script->Add(next, engine::InputEvent::PointerDown(2, {10, 10}));
        script->Add(next + 1, engine::InputEvent::PointerUp(2));
        App().SetInputSource(std::move(script));
        // Only the press has been played on return; the release follows in the next frame the test
        // steps.
        StepFrames(1);
    }

    static engine::Vector3 Where(const Bezier& flier) { return flier.GetTransform().Position(); }
};

TEST_F(BezierTest, FliesFromStartToEndInZtimeSecondsAndAMiddleClickRestartsIt) {
    Bezier& flier = MakeFlier();
    // Halfway, the markers weigh 1/4, 1/2 and 1/4: x = 0 + 2.5 + 2.5 = 5 and y = 0 + 5 + 0 = 5.
    EXPECT_EQ(flier.GetBezierPos(0.5f), engine::Vector3(5, 5, 0));
    StepFrames(10);
    EXPECT_EQ(Where(flier), engine::Vector3(0, -5, 0));

    MiddleClick();
    StepFrames(1);
    EXPECT_EQ(Where(flier), engine::Vector3(0, 0, 0));
    // Sixty frames are one second, half of ztime, so the flier should be near the middle point
    // worked out above.
    StepFrames(60);
    EXPECT_NEAR(Where(flier).x, 5.0f, 0.1f);
    EXPECT_NEAR(Where(flier).y, 5.0f, 0.1f);

    // Clicked in mid-flight, it must go back to the start marker instead of flying on.
    MiddleClick();
    StepFrames(1);
    EXPECT_EQ(Where(flier), engine::Vector3(0, 0, 0));

    // Counting starts at 1 for the frame already stepped after the click. The cap of 200 ends the
    // loop if the flier never arrives.
    int frames = 1;
    while (Where(flier) != engine::Vector3(10, 0, 0) && frames < 200) {
        StepFrames(1);
        ++frames;
    }
    // Two seconds are 120 frames; the two extra allow for the starting frame and rounding of the
    // summed frame times.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 122);
    EXPECT_GT(flier.timer, 1.0f);
    StepFrames(10);
    EXPECT_EQ(Where(flier), engine::Vector3(10, 0, 0));
}

TEST_F(BezierTest, WithoutThreeMarkersItSaysSoAndStaysPut) {
    // The capture begins before the build so that an error logged at any point from then on is
    // seen.
    engine::LogCapture log;
    engine::SceneObject& object = Build("Lost", R"({"name": "Lost", "children": [{"name": "Start"}],
        "components": [{"type": "Bezier", "trans": [{"ref": "Start"}], "timer": 0}]})");
    MiddleClick();
    StepFrames(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bezier needs three markers in trans: Lost"));
    EXPECT_EQ(object.GetTransform().Position(), engine::Vector3(0, 0, 0));
}

}  // namespace
