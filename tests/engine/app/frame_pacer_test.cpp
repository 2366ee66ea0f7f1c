#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/frame_pacer.h"
#include "engine/time/virtual_time_source.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace std::chrono_literals;
using engine::FramePacer;
using Ms = std::chrono::duration<double, std::milli>;

// A clock that moves only when the pacer sleeps or a frame "works"; it records every sleep.
struct FakeTiming {
    FramePacer::TimePoint now{};
    std::vector<double> sleptUntilMs;  // since the start

    FramePacer::Timing Timing() {
        return {[this] { return now; },
                [this](FramePacer::TimePoint until) {
                    EXPECT_GT(until, now) << "a sleep into the past";
                    sleptUntilMs.push_back(Ms(until.time_since_epoch()).count());
                    now = until;
                }};
    }
};

TEST(FramePacer, SleepsUntilEachFrameIsDueAndNeverBurstsAfterALateOne) {
    struct Case {
        const char* name;
        int framesPerSecond;
        std::vector<double> workMs;        // how long each frame ran
        std::vector<double> sleptUntilMs;  // expected wake-up times
    };
    const Case cases[] = {
        {"60 fps, short frames",
         60,
         {5, 5, 5, 5},
         {5 + 1000.0 / 60, 5 + 2000.0 / 60, 5 + 3000.0 / 60, 5 + 4000.0 / 60}},
        // The third frame runs 40 ms, more than a frame late: no sleep, and the schedule restarts where
        // it ended (no burst).
        {"a late frame",
         60,
         {5, 5, 40, 5, 5},
         {5 + 1000.0 / 60, 5 + 2000.0 / 60, 45 + 3000.0 / 60, 45 + 4000.0 / 60}},
        // The second frame ends 3.3 ms late: no sleep, and the third is due on the old schedule.
        {"a little late", 60, {5, 20, 5}, {5 + 1000.0 / 60, 5 + 3000.0 / 60}},
        {"30 fps", 30, {1, 1, 1}, {1 + 1000.0 / 30, 1 + 2000.0 / 30, 1 + 3000.0 / 30}},
        {"uncapped", -1, {1, 1, 1}, {}},
        {"zero", 0, {1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTiming fake;
        FramePacer pacer(fake.Timing());
        for (const double work : c.workMs) {
            fake.now += std::chrono::duration_cast<FramePacer::TimePoint::duration>(Ms(work));
            pacer.EndFrame(c.framesPerSecond);
        }
        ASSERT_EQ(fake.sleptUntilMs.size(), c.sleptUntilMs.size());
        for (std::size_t i = 0; i < c.sleptUntilMs.size(); ++i) {
            EXPECT_NEAR(fake.sleptUntilMs[i], c.sleptUntilMs[i], 0.001) << "sleep " << i;
        }
    }
}

TEST(FramePacer, ManyFramesKeepTheRateWithoutDrift) {
    FakeTiming fake;
    FramePacer pacer(fake.Timing());
    for (int frame = 0; frame < 6000; ++frame) {
        fake.now += 2ms;
        pacer.EndFrame(60);
    }
    // The 6000th frame period after the first frame's end: exactly 100 s.
    EXPECT_NEAR(fake.sleptUntilMs.back(), 2 + 100'000.0, 0.001);
}

// The game steps frames one at a time (StepFrame, not RunFrames): pacing must hold there too.
TEST(FramePacer, AnAppThatPacesHoldsItsClocksTargetRateFrameByFrame) {
    const test_support::TempFolder folder;
    FakeTiming fake;
    engine::AppSettings settings;
    settings.platform.dataFolder = folder.Path() / "data";
    settings.paceFrames = true;
    settings.paceTiming = fake.Timing();
    engine::App app(settings, std::make_unique<engine::VirtualTimeSource>());
    app.GetClock().SetTargetFrameRate(60);
    for (int frame = 0; frame < 4; ++frame) {
        app.StepFrame();
    }
    ASSERT_EQ(fake.sleptUntilMs.size(), 4u);
    EXPECT_NEAR(fake.sleptUntilMs[3], 4000.0 / 60, 0.001);

    settings.paceFrames = false;
    FakeTiming unpacedFake;
    settings.paceTiming = unpacedFake.Timing();
    engine::App unpaced(settings, std::make_unique<engine::VirtualTimeSource>());
    unpaced.GetClock().SetTargetFrameRate(60);
    unpaced.RunFrames(4);
    EXPECT_TRUE(unpacedFake.sleptUntilMs.empty());
}

}  // namespace
