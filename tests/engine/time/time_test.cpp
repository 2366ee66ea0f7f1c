/*
 * Drives Clock from a scripted time source, so that frame lengths, scaling, fixed steps and caps
 * can be checked against exact numbers. The tests steer the source through a raw pointer, begin
 * frames on the clock that owns it, and read the results back. The wall source is tested alone and
 * with loose bounds, because real time cannot be scripted. The remaining tests install clocks as
 * the current one and read them through the static Time functions, which return defaults while
 * none is installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/time/virtual_time_source.h"
#include "engine/time/wall_time_source.h"

namespace engine {
namespace {

// A clock on virtual time, with the source kept at hand for steering frame lengths.
struct VirtualClock {
    VirtualClock() {
        auto owned = std::make_unique<VirtualTimeSource>();
        // The pointer has to be taken before the move, which leaves owned empty.
        source = owned.get();
        clock = std::make_unique<Clock>(std::move(owned));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->BeginFrame();
        }
    }
    // Runs one frame through the fixed-step loop and returns how many steps it ran.
    int FrameWithSteps() {
        clock->BeginFrame();
        int steps = 0;
        // Steps are due until BeginFixedStep returns false. While one is open, DeltaTime reports
        // the step length instead of the frame length, and EndFixedSteps closes the loop.
        while (clock->BeginFixedStep()) {
            EXPECT_TRUE(clock->InFixedStep());
            EXPECT_FLOAT_EQ(clock->DeltaTime(), 0.02f);
            ++steps;
        }
        clock->EndFixedSteps();
        EXPECT_FALSE(clock->InFixedStep());
        return steps;
    }

    // Borrowed from the clock, so it dangles once clock is reset.
    VirtualTimeSource* source;
    std::unique_ptr<Clock> clock;
};

TEST(ClockTest, StartsAtZeroAndAccumulatesFrames) {
    VirtualClock v;
    EXPECT_EQ(v.clock->FrameCount(), 0);
    EXPECT_EQ(v.clock->Time(), 0.0f);

    v.Frames(90);
    EXPECT_EQ(v.clock->FrameCount(), 90);
    EXPECT_FLOAT_EQ(v.clock->Time(), 1.5f);
    EXPECT_FLOAT_EQ(v.clock->UnscaledTime(), 1.5f);
    EXPECT_FLOAT_EQ(v.clock->DeltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(v.clock->SmoothDeltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(v.clock->RealtimeSinceStartup(), 1.5f);
}

TEST(ClockTest, TimeScaleSlowsGameTimeOnly) {
    VirtualClock v;
    v.Frames(60);
    ASSERT_TRUE(v.clock->SetTimeScale(0.5f));
    // One frame at the new scale gives 0.8 * 1/60 + 0.2 * 0.5/60 = 0.9/60.
    v.Frames(1);
    // The average moves a fifth of the way towards the new frame length each frame.
    EXPECT_FLOAT_EQ(v.clock->SmoothDeltaTime(), 0.9f / 60);
    v.Frames(59);

    EXPECT_FLOAT_EQ(v.clock->DeltaTime(), 0.5f / 60);
    // Sixty full frames give 1 s and sixty halved ones 0.5 s, while unscaled time counts 2 s.
    EXPECT_FLOAT_EQ(v.clock->Time(), 1.5f);
    EXPECT_FLOAT_EQ(v.clock->UnscaledDeltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(v.clock->UnscaledTime(), 2.0f);
    EXPECT_FLOAT_EQ(v.clock->RealtimeSinceStartup(), 2.0f);
    EXPECT_NEAR(v.clock->SmoothDeltaTime(), 0.5f / 60, 1e-6f);
}

TEST(ClockTest, RefusesInvalidSettingsAndKeepsTheOldValue) {
    Clock clock(std::make_unique<VirtualTimeSource>());
    ASSERT_TRUE(clock.SetTimeScale(2.0f));
    for (const float bad : {-0.5f, std::nanf("")}) {
        EXPECT_FALSE(clock.SetTimeScale(bad)) << bad;
        EXPECT_EQ(clock.TimeScale(), 2.0f);
    }
    // Zero is a valid scale, since it is how the game pauses; negative values and NaN are refused.
    EXPECT_TRUE(clock.SetTimeScale(0.0f));

    // A step of zero would never let fixed time catch up with frame time. HUGE_VAL stands for
    // infinity here.
    for (const double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_FALSE(clock.SetFixedDeltaTime(bad)) << bad;
        EXPECT_FALSE(clock.SetMaximumDeltaTime(bad)) << bad;
    }
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(clock.MaximumDeltaTime(), 1.0f / 3);

    EXPECT_EQ(clock.TargetFrameRate(), -1);
    clock.SetTargetFrameRate(30);
    EXPECT_EQ(clock.TargetFrameRate(), 30);
    // Zero is stored as -1, the same value the clock reports before a rate is set.
    clock.SetTargetFrameRate(0);
    EXPECT_EQ(clock.TargetFrameRate(), -1);
}

TEST(ClockTest, SixtyFramesOfOneSixtiethRunFiftyFixedSteps) {
    VirtualClock v;
    std::vector<int> steps;
    for (int i = 0; i < 60; ++i) {
        steps.push_back(v.FrameWithSteps());
    }
    int total = 0;
    for (const int count : steps) {
        EXPECT_GE(count, 0);
        // A frame of 1/60 s is shorter than a step of 0.02 s, so one step per frame is the norm;
        // the bound of 2 leaves room for rounding.
        EXPECT_LE(count, 2);
        total += count;
    }
    EXPECT_EQ(total, 50);
    // The first frame reaches 0.0167 s, short of one step. The second reaches 0.0333 s and runs
    // one, and the sixth reaches 0.1 s, where the fifth step falls due right on the boundary.
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6), (std::vector<int>{0, 1, 1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(v.clock->FixedTime(), 1.0f);
}

TEST(ClockTest, FixedStepsCatchUpAfterALongFrameAndStopWhenPaused) {
    VirtualClock v;
    v.source->SetFrameSeconds(0.1);
    // A frame of 0.1 s holds five steps of 0.02 s.
    EXPECT_EQ(v.FrameWithSteps(), 5);
    // Time() stays the frame's start time while steps run; DeltaTime returns to the frame length after.
    EXPECT_FLOAT_EQ(v.clock->Time(), 0.1f);
    EXPECT_FLOAT_EQ(v.clock->DeltaTime(), 0.1f);

    ASSERT_TRUE(v.clock->SetTimeScale(0.0f));
    // At scale zero game time stands still, so no new step falls due.
    EXPECT_EQ(v.FrameWithSteps(), 0);
    EXPECT_EQ(v.clock->DeltaTime(), 0.0f);
}

TEST(ClockTest, MaximumDeltaTimeCutsAStall) {
    VirtualClock v;
    v.source->SetFrameSeconds(2.0);
    v.clock->BeginFrame();
    // The cap applies before scaling, so the unscaled delta is cut from 2 s to 1/3 s as well.
    EXPECT_FLOAT_EQ(v.clock->UnscaledDeltaTime(), 1.0f / 3);
    EXPECT_FLOAT_EQ(v.clock->DeltaTime(), 1.0f / 3);
    EXPECT_FLOAT_EQ(v.clock->Time(), 1.0f / 3);
    // Real time is what it is.
    EXPECT_FLOAT_EQ(v.clock->RealtimeSinceStartup(), 2.0f);
}

TEST(ClockTest, RealtimeAdvancesWithinAFrame) {
    VirtualClock v;
    v.clock->BeginFrame();
    // Moves real time on without starting a frame, so Time() must hold at the frame's start.
    v.source->Advance(0.25);
    EXPECT_FLOAT_EQ(v.clock->RealtimeSinceStartup(), 1.0f / 60 + 0.25f);
    EXPECT_FLOAT_EQ(v.clock->Time(), 1.0f / 60);
}

TEST(ClockTest, WallSourceGivesTheFirstFrameANominalLength) {
    WallTimeSource source;
    // The first call has no earlier frame to measure from. Later calls measure, and two in quick
    // succession may give zero, hence the bound below.
    EXPECT_DOUBLE_EQ(source.NextFrameSeconds(), 1.0 / 60);
    const double before = source.RealtimeSeconds();
    EXPECT_GE(source.NextFrameSeconds(), 0.0);
    EXPECT_GE(source.RealtimeSeconds(), before);
}

// Runs a test body with no clock installed, whatever other tests left behind.
struct NoCurrentClock {
    NoCurrentClock() { Clock::SetCurrent(nullptr); }
    ~NoCurrentClock() { Clock::SetCurrent(saved); }
    // Member initialisers run before the constructor body, so this records the old clock before
    // the constructor clears it.
    Clock* const saved = Clock::Current();
};

TEST(ClockScopeTest, InstallsAndRestoresTheCurrentClock) {
    // Declared first and so destroyed last: the earlier clock comes back after the scopes and
    // local clocks are gone.
    const NoCurrentClock none;
    VirtualClock outer;
    VirtualClock inner;
    {
        const Clock::Scope outerScope(*outer.clock);
        {
            const Clock::Scope innerScope(*inner.clock);
            EXPECT_EQ(Clock::Current(), inner.clock.get());
        }
        EXPECT_EQ(Clock::Current(), outer.clock.get());
    }
    EXPECT_EQ(Clock::Current(), nullptr);

    Clock::SetCurrent(outer.clock.get());
    // Destroying the installed clock must also uninstall it, or Current() would return a dangling
    // pointer.
    outer.clock.reset();
    EXPECT_EQ(Clock::Current(), nullptr);
}

TEST(TimeFacadeTest, ReadsTheCurrentClockOrDefaults) {
    const NoCurrentClock none;
    EXPECT_EQ(Time::Now(), 0.0f);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    // With no clock there is nothing to set, and the call reports that by returning false.
    EXPECT_FALSE(Time::SetTimeScale(0.5f));

    VirtualClock v;
    const Clock::Scope scope(*v.clock);
    // Set before the first frame, so each frame has the same scaled length and the smoothed delta
    // can be compared tightly.
    ASSERT_TRUE(Time::SetTimeScale(0.5f));
    Time::SetTargetFrameRate(60);
    v.Frames(60);
    EXPECT_FLOAT_EQ(Time::Now(), 0.5f);
    EXPECT_FLOAT_EQ(Time::UnscaledNow(), 1.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), 0.5f / 60);
    EXPECT_FLOAT_EQ(Time::Realtime(), 1.0f);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_EQ(v.clock->TimeScale(), 0.5f);
}

}  // namespace
}  // namespace engine
