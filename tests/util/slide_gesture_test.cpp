#include "src/util/slide_gesture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/scripted_input.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::InputEvent;
using engine::Vector3;

class SlideGestureTest : public test_support::AppFixture {
protected:
    void SetUp() override {
        // At this size a movement is reported at half its pixel length.
        App().GetPlatform().SetScreenSize(1500, 2668);
        auto script = std::make_unique<engine::ScriptedInput>();
        // The app takes ownership of the script in the next step, so the plain pointer is kept
        // first for adding events later.
        script_ = script.get();
        App().SetInputSource(std::move(script));
        gesture_ = &Scene().CreateObject("Gesture").AddComponent<SlideGesture>();
        gesture_->OnSlide = [this](Vector3 movement) { slides.push_back(movement); };
    }

    // Events for the frame that is `framesAhead` frames after the current one.
    void At(int framesAhead, const InputEvent& event) {
        // The script wants absolute frame numbers, so the offset is added to the count at the time
        // of the call.
        script_->Add(Clock().FrameCount() + framesAhead, event);
    }

    SlideGesture& Gesture() { return *gesture_; }

    std::vector<Vector3> slides;

private:
    engine::ScriptedInput* script_ = nullptr;
    SlideGesture* gesture_ = nullptr;
};

TEST_F(SlideGestureTest, ReportsEachFramesMoveScaledToTheReferenceScreen) {
    StepFrames(1);  // Start runs; the first Update comes in the next frame
    // Drops what the first frame may have reported, so entry 0 belongs to the frame of the press.
    slides.clear();
    At(1, InputEvent::PointerDown(0, {200, 200}));
    At(2, InputEvent::PointerMove({300, 300}));
    At(4, InputEvent::PointerMove({250, 300}));
    // The release lies 150 pixels from the last point on both axes, which would show up as an
    // extra move if it were reported.
    At(5, InputEvent::PointerUp(0, engine::Vector2{400, 400}));
    StepFrames(6);
    EXPECT_EQ(slides, (std::vector<Vector3>{
                          {0, 0, 0},    // goes down
                          {50, 50, 0},  // (100, 100) pixels
                          {0, 0, 0},    // held still
                          {-25, 0, 0},  // (-50, 0) pixels
                          {0, 0, 0},    // released: the last move is not reported
                          {0, 0, 0},    // no pointer
                      }));
}

TEST_F(SlideGestureTest, WithoutAHandlerNothingIsCalled) {
    Gesture().OnSlide = {};
    At(1, InputEvent::PointerDown(0, {0, 0}));
    At(3, InputEvent::PointerMove({100, 100}));
    StepFrames(4);
    EXPECT_TRUE(slides.empty());
}

// A screen that changes size under a held pointer (a page lowering its drawing size) is not a slide.
TEST_F(SlideGestureTest, AScreenChangingSizeUnderAHeldPointerIsNoSlide) {
    StepFrames(1);
    At(1, InputEvent::PointerDown(0, {600, 600}));
    StepFrames(1);
    slides.clear();
    App().GetPlatform().SetScreenSize(750, 1334);
    StepFrames(1);
    At(1, InputEvent::PointerMove({320, 300}));
    StepFrames(1);
    EXPECT_EQ(slides, (std::vector<Vector3>{{0, 0, 0}, {20, 0, 0}}));
}

TEST_F(SlideGestureTest, ReleaseMissedWhileDisabledDoesNotJumpLater) {
    StepFrames(1);
    At(1, InputEvent::PointerDown(0, {100, 100}));
    StepFrames(1);
    // The press has been seen by now, while the move and the release pass unseen with the
    // component off.
    Gesture().SetEnabled(false);
    At(1, InputEvent::PointerMove({900, 900}));
    At(2, InputEvent::PointerUp(0));
    StepFrames(3);
    Gesture().SetEnabled(true);
    slides.clear();
    StepFrames(2);
    // A start point kept from the press would show here as a jump of 800 pixels, reported as 400.
    EXPECT_EQ(slides, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}}));
}

}  // namespace
