#include "engine/window/draw_scale.h"

#include <gtest/gtest.h>

namespace {

using engine::DrawScale;

// Frames started `every` ms apart for `forMs`, counting the changes of scale.
struct Frames {
    DrawScale scale;
    double now = 0;
    int changes = 0;

    void Every(double every, double forMs) {
        for (const double end = now + forMs; now < end; now += every) {
            changes += scale.FrameStarted(now) ? 1 : 0;
        }
    }
};

TEST(DrawScale, StaysFullWhileFramesKeepPaceAndStepsDownOnlyAfterTwoSlowSeconds) {
    Frames run;
    run.Every(16.7, 10000);
    run.Every(100, 1000);  // a long level start: not two seconds
    run.Every(16.7, 3000);
    EXPECT_EQ(run.scale.Scale(), 1.0);
    EXPECT_EQ(run.changes, 0);

    run.Every(25, 2000);
    EXPECT_EQ(run.scale.Scale(), 1.0);
    run.Every(25, 700);
    EXPECT_EQ(run.scale.Scale(), 0.75);
    run.Every(25, 2700);
    EXPECT_EQ(run.scale.Scale(), 0.5);
    run.Every(40, 10000);
    EXPECT_EQ(run.scale.Scale(), 0.5) << "no step below the last";
}

TEST(DrawScale, ComesBackUpWhenFastAndWaitsLongerAfterEachFailedTry) {
    Frames run;
    run.Every(30, 2700);
    ASSERT_EQ(run.scale.Scale(), 0.75);
    run.Every(16.7, 4300);
    EXPECT_EQ(run.scale.Scale(), 0.75);
    run.Every(16.7, 400);
    ASSERT_EQ(run.scale.Scale(), 1.0) << "back up after four seconds at the display's pace";

    // The full density is slow again: down, and the next try only after twice the wait.
    run.Every(30, 2700);
    ASSERT_EQ(run.scale.Scale(), 0.75);
    run.Every(16.7, 7900);
    EXPECT_EQ(run.scale.Scale(), 0.75);
    run.Every(16.7, 600);
    EXPECT_EQ(run.scale.Scale(), 1.0);
}

TEST(DrawScale, AHiddenPageIsNoSlowFrame) {
    Frames run;
    run.Every(16.7, 1500);
    run.Every(5000, 10000);  // animation frames stop while the page is hidden
    run.Every(16.7, 3000);
    EXPECT_EQ(run.scale.Scale(), 1.0);
    EXPECT_EQ(run.changes, 0);
}

}  // namespace
