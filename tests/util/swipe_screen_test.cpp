/*
 * Feeds pointer events to an input object frame by frame and checks what the swipe detector
 * reports for each poll. The return value and the direction say different things: true means a
 * held pointer was measured, while the direction stays zero until the drag is longer than the
 * threshold. Events must be handed over before the poll of the same frame, and a press has to be
 * released before the next one starts a new drag.
 */
#include "src/util/swipe_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/common/current_scope.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

// Drives the primary pointer one frame at a time and polls once per frame, as a game loop would.
class SwipeScreenTest : public ::testing::Test {
protected:
    // The result is written into the shared swipe member, so a test reads the details of the
    // latest poll there. The default threshold is 50 pixels.
    bool Frame(std::vector<InputEvent> events, float distance = 50, bool updateStart = true,
               bool getOnce = false) {
        input_.BeginFrame(events);
        return SwipeScreen::GetInputDirection(distance, swipe, updateStart, getOnce);
    }
    bool Down(Vector2 at) { return Frame({InputEvent::PointerDown(0, at)}); }
    bool MoveTo(Vector2 at, bool updateStart = true, bool getOnce = false) {
        return Frame({InputEvent::PointerMove(at)}, 50, updateStart, getOnce);
    }
    bool Up() { return Frame({InputEvent::PointerUp(0)}); }

    Swipe swipe;

private:
    // The scope makes this input the current one, which the static detector reads. It must come
    // after the input so that it is destroyed first.
    engine::Input input_;
    engine::Input::Scope scope_{input_};
};

TEST_F(SwipeScreenTest, FirstPollOfAPressMeasuresNothing) {
    // The press itself already counts as a measured poll, with start and end on the same point and
    // so a distance of 0.
    EXPECT_TRUE(Down({100, 100}));
    EXPECT_EQ(swipe.direction, Vector3::Zero());
    EXPECT_EQ(swipe.swipeDistance, 0.0f);
    EXPECT_EQ(swipe.startPoint, (Vector3{100, 100, 0}));
    EXPECT_EQ(swipe.endPoint, (Vector3{100, 100, 0}));
}

TEST_F(SwipeScreenTest, LongDragUpIsRecognisedWithItsDetails) {
    Down({100, 100});
    EXPECT_TRUE(MoveTo({100, 300}));
    EXPECT_EQ(swipe.direction, Vector3::Up());
    EXPECT_FLOAT_EQ(swipe.swipeDistance, 200);
    EXPECT_EQ(swipe.startPoint, (Vector3{100, 100, 0}));
    EXPECT_EQ(swipe.endPoint, (Vector3{100, 300, 0}));
    // The precise direction is the drag divided by its length: (0, 200) / 200 = (0, 1). The angles
    // are taken against the x and y axes, hence 90 and 0.
    EXPECT_EQ(swipe.preciseDir, Vector3::Up());
    EXPECT_NEAR(swipe.angleX, 90, 1e-3f);
    EXPECT_NEAR(swipe.angleY, 0, 1e-3f);
}

TEST_F(SwipeScreenTest, DirectionsAndTheirBounds) {
    struct Case {
        const char* name;
        Vector2 from, to;
        Vector3 expected;
    };
    // The threshold is strict: 50 pixels give no direction, 50.5 do. The longer axis wins, so
    // (-200, 20) is left. On a tie the vertical axis wins, so (100, 100) is up.
    const Case cases[] = {
        {"exactly the threshold", {100, 100}, {100, 150}, Vector3::Zero()},
        {"just past the threshold", {100, 100}, {100, 150.5f}, Vector3::Up()},
        {"mostly left", {300, 100}, {100, 120}, Vector3::Left()},
        {"mostly right", {100, 100}, {300, 80}, Vector3::Right()},
        {"mostly down", {100, 300}, {120, 100}, Vector3::Down()},
        {"diagonal up-right goes up", {100, 100}, {200, 200}, Vector3::Up()},
        {"diagonal up-left goes up", {300, 100}, {200, 200}, Vector3::Up()},
        {"diagonal down-right goes down", {100, 300}, {200, 200}, Vector3::Down()},
        {"diagonal down-left goes down", {300, 300}, {200, 200}, Vector3::Down()},
    };
    for (const Case& c : cases) {
        Down(c.from);
        // True is expected even for the case that stays at the threshold, since the pointer is
        // held and only the direction is zero.
        EXPECT_TRUE(MoveTo(c.to)) << c.name;
        EXPECT_EQ(swipe.direction, c.expected) << c.name;
        Up();
    }
}

TEST_F(SwipeScreenTest, SlowDragRestartsAfterEachSwipeOrStopsWithGetOnce) {
    const auto countUps = [this](bool updateStart, bool getOnce) {
        int ups = 0;
        Down({0, 0});
        for (int y = 10; y <= 300; y += 10) {
            MoveTo({0, static_cast<float>(y)}, updateStart, getOnce);
            // This counts correctly only if a poll without a swipe sets the direction back to
            // zero; a leftover Up would be counted again on the following poll.
            ups += swipe.direction == Vector3::Up() ? 1 : 0;
        }
        Up();
        return ups;
    };
    // Each swipe needs more than 50 pixels since the last one: at 60, 120, 180, 240 and 300.
    EXPECT_EQ(countUps(true, false), 5);
    // Without restarting, every poll past 50 pixels from the press counts.
    EXPECT_EQ(countUps(false, false), 25);
    // The swipe at 60 ends the drag, so the 24 polls from 70 to 300 add nothing although
    // restarting is on.
    EXPECT_EQ(countUps(true, true), 1);
}

TEST_F(SwipeScreenTest, GetOnceEndsTheDragUntilTheNextPress) {
    Down({0, 0});
    MoveTo({0, 100}, true, true);
    EXPECT_EQ(swipe.direction, Vector3::Up());
    // The pointer is still held and has moved 200 pixels further, but the finished drag returns
    // false until a release and a new press.
    EXPECT_FALSE(MoveTo({0, 300}, true, true));
    EXPECT_EQ(swipe.direction, Vector3::Zero());
    Up();
    EXPECT_TRUE(Down({0, 0}));
}

TEST_F(SwipeScreenTest, ReleasedPointerIsNotMeasured) {
    Down({0, 0});
    // The move and the release arrive in one frame. By the time of the poll the pointer is up, so
    // the 200 pixels are not reported as a swipe.
    EXPECT_FALSE(Frame({InputEvent::PointerMove({0, 200}), InputEvent::PointerUp(0)}));
    EXPECT_EQ(swipe.direction, Vector3::Zero());
    EXPECT_FALSE(MoveTo({0, 400}));
    EXPECT_EQ(swipe.direction, Vector3::Zero());
}

// A screen that changes size under a held pointer (a page lowering its drawing size) is not a swipe;
// the drag goes on from the same place in the new screen's pixels.
TEST(SwipeScreenResize, AScreenChangingSizeUnderAHeldPointerIsNoSwipe) {
    engine::Platform platform(
        {.dataFolder = ".", .assetsFolder = ".", .screenWidth = 1200, .screenHeight = 2400});
    const engine::CurrentScope<engine::Platform> platformScope(platform);
    engine::Input input;
    const engine::Input::Scope inputScope(input);
    Swipe swipe;
    // As the app does: the screen's size, then the frame's events, then the poll.
    const auto frame = [&](std::vector<InputEvent> events) {
        // The size must be followed before the frame's events are applied: the held position is
        // converted to the new pixels first, and the events are already given in them.
        input.FollowScreen(
            {static_cast<float>(platform.ScreenWidth()), static_cast<float>(platform.ScreenHeight())});
        input.BeginFrame(events);
        return SwipeScreen::GetInputDirection(50, swipe);
    };
    frame({InputEvent::PointerDown(0, {600, 600})});
    // Halving the screen turns the held point (600, 600) into (300, 300). The start of the drag
    // has to be converted with it, or this frame would look like a long swipe.
    platform.SetScreenSize(600, 1200);
    EXPECT_TRUE(frame({}));
    EXPECT_EQ(swipe.direction, Vector3::Zero());
    // From (300, 300) this is 60 pixels to the right. Measured from the old start (600, 600) it
    // would be (-240, -300), a swipe down.
    frame({InputEvent::PointerMove({360, 300})});
    EXPECT_EQ(swipe.direction, Vector3::Right());
    EXPECT_FLOAT_EQ(swipe.swipeDistance, 60);
    frame({InputEvent::PointerUp(0)});
}

}  // namespace
