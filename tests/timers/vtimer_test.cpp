/*
 * Checks how a single VTimer behaves over time: when it completes and repeats, what it reports,
 * how pausing and cancelling change its course, and which clock it follows. Timers are registered
 * with the manager or attached to an owner in the scene, frames are stepped, and handler counts
 * and reported values are compared with figures worked out at 60 frames per second. Handles kept
 * across passes show when the manager has let go of a timer, since they read as empty from then
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "src/timers/timer_extensions.h"
#include "tests/timers/timer_fixture.h"

namespace {

using timer_tests::TimerFixture;
using VellFramework::TimerExtensions;
using VellFramework::VTimer;

// At time scale 1, a duration of d seconds is expected to take about d * kFps frames.
constexpr int kFps = 60;

TEST_F(TimerFixture, CompletionsFollowLoopsAtMostOncePerFrame) {
    struct Case {
        int loops;
        float duration;
        float loopDuration;
        int frames;
        int expectedCompletions;
        bool expectedDone;
    };
    // With zero duration and a 0.001 s gap, completions fall on every second frame: 1, 3, 5 and so
    // on, which gives the endless timer 15 in 30 frames. The 0.1 s row needs roughly 3 * 6 frames
    // of running plus 2 * 3 of gaps, well within its 60.
    const Case cases[] = {
        {0, 0.0f, 0.001f, 10, 1, true},  // 0 behaves like 1
        {1, 0.0f, 0.001f, 10, 1, true},    {3, 0.0f, 0.001f, 30, 3, true}, {3, 0.1f, 0.05f, 60, 3, true},
        {-1, 0.0f, 0.001f, 30, 15, false},  // the gap joins one pass, the restart is seen in the next
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << ", duration " << c.duration);
        std::vector<int> completedInFrame;
        engine::Ref<VTimer> timer = Manager().RegisterTimer(
            c.duration, [&] { completedInFrame.push_back(engine::Time::FrameCount()); });
        TimerExtensions::SetLoops(timer, c.loops, c.loopDuration);
        // Holding handles does not keep a finished timer reachable; this copy must read as empty
        // too once the timer is dropped.
        const engine::Ref<VTimer> handle(timer);
        EXPECT_TRUE(completedInFrame.empty()) << "never inside the registration";

        StepFrames(c.frames);
        EXPECT_EQ(static_cast<int>(completedInFrame.size()), c.expectedCompletions);
        // Strictly rising frame numbers show that even a zero duration with a tiny gap never
        // completes twice in one frame.
        for (std::size_t i = 1; i < completedInFrame.size(); ++i) {
            EXPECT_GT(completedInFrame[i], completedInFrame[i - 1]);
        }
        EXPECT_EQ(!handle, c.expectedDone) << "a finished timer is dropped at the pass after";
        // The endless timer is still active here, and its handler refers to the vector that ends
        // with this case.
        Manager().CancelAllTimers();
    }
}

TEST_F(TimerFixture, ZeroDurationCompletesInTheFirstPassAfterRegistration) {
    int completions = 0;
    Manager().RegisterTimer(0, [&] {
        // Registered during a pass: joins the next one.
        Manager().RegisterTimer(0, [&] { ++completions; });
    });
    // This frame completes the outer timer, whose handler registers the inner one; that one stays
    // pending until the next frame.
    StepFrames(1);
    EXPECT_EQ(completions, 0);
    StepFrames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerFixture, UpdateReportsElapsedTimeAndTheFullDurationBetweenRepetitions) {
    std::vector<float> reported;
    int completions = 0;
    engine::Ref<VTimer> timer = Manager().RegisterTimer(0.5f, [&] { ++completions; });
    TimerExtensions::OnUpdate(TimerExtensions::SetLoops(timer, 2, 0.25f),
                              [&](float t) { reported.push_back(t); });

    EXPECT_NEAR(FramesUntil([&] { return completions == 1; }), 0.5 * kFps, 1);
    EXPECT_NEAR(reported.front(), 1.0f / kFps, 1e-4f);
    // The last report is held to the duration itself, even if the frame ran slightly past it.
    EXPECT_FLOAT_EQ(reported.back(), 0.5f);
    // The 0.25 s gap lasts about 15 frames, so five frames later the timer is still between
    // repetitions, where it counts as completed yet keeps reporting.
    StepFrames(5);
    EXPECT_TRUE(timer->isCompleted());
    EXPECT_FLOAT_EQ(reported.back(), 0.5f) << "between repetitions the value is the duration";
    timer->ChangeDuration(5);
    EXPECT_FLOAT_EQ(timer->duration(), 0.5f) << "ignored between repetitions";

    const int more = FramesUntil([&] { return completions == 2; });
    // About 10 frames of the gap are left, then the second repetition takes 30, so roughly 40 in
    // all.
    EXPECT_NEAR(more, 0.25 * kFps - 5 + 0.5 * kFps, 2);
    // The final completion has only just happened. The timer is dropped in the pass after, so the
    // handle can still be used here.
    EXPECT_FLOAT_EQ(timer->GetRatioComplete(), 1.0f);
}

// The manager passes over a plainly running timer until it is due; a change must still count at once.
TEST_F(TimerFixture, ChangesToARunningTimerTakeEffectAtTheNextPass) {
    struct Case {
        const char* change;
        std::function<void(const engine::Ref<VTimer>&, int& updates)> apply;
        std::function<bool(const engine::Ref<VTimer>&, int completions, int updates)> seenNextFrame;
    };
    const Case cases[] = {
        {"shorter duration", [](const engine::Ref<VTimer>& t, int&) { t->ChangeDuration(0.25f); },
         [](const engine::Ref<VTimer>&, int completions, int) { return completions == 1; }},
        {"progress handler",
         [](const engine::Ref<VTimer>& t, int& updates) { t->SetOnUpdate([&updates](float) { ++updates; }); },
         [](const engine::Ref<VTimer>&, int, int updates) { return updates == 1; }},
        {"cancelled directly", [](const engine::Ref<VTimer>& t, int&) { t->Cancel(); },
         [](const engine::Ref<VTimer>& handle, int, int) { return !handle; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        int completions = 0;
        int updates = 0;
        engine::Ref<VTimer> timer = Manager().RegisterTimer(10, [&] { ++completions; });
        const engine::Ref<VTimer> handle(timer);
        // Half a second has run, so shortening the duration from 10 s to 0.25 s makes the timer
        // overdue, and it completes in the very next pass. The direct cancel does not go through
        // the manager, which must still notice it and drop the timer in that pass.
        StepFrames(kFps / 2);
        c.apply(timer, updates);
        StepFrames(1);
        EXPECT_TRUE(c.seenNextFrame(handle, completions, updates));
        Manager().CancelAllTimers();
    }
}

TEST_F(TimerFixture, PauseShiftsTheFireTimeByThePausedSpan) {
    int completions = 0;
    int pauses = 0;
    int resumes = 0;
    engine::Ref<VTimer> timer = Manager().RegisterTimer(10, [&] { ++completions; });
    TimerExtensions::OnPause(timer, [&](float) { ++pauses; });
    TimerExtensions::OnResume(timer, [&] { ++resumes; });

    timer->Resume();
    EXPECT_EQ(resumes, 0) << "resuming a running timer does nothing";
    StepFrames(3 * kFps);
    Manager().PauseTimer(timer);
    // Pausing a paused timer must neither call the handler again nor move the elapsed time.
    Manager().PauseTimer(timer);
    EXPECT_EQ(pauses, 1);
    const float frozen = timer->GetTimeElapsed();
    EXPECT_NEAR(frozen, 3.0f, 0.02f);

    // After 3 s running and 9 s paused, 12 s have gone by, beyond the 10 s at which the timer
    // would have fired without the pause.
    StepFrames(9 * kFps);  // well past the first fire time
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(timer->GetTimeElapsed(), frozen);
    Manager().ResumeTimer(timer);
    EXPECT_EQ(resumes, 1);

    // Seven of the ten seconds are still to run, so about 420 more frames are expected.
    const int more = FramesUntil([&] { return completions == 1; });
    EXPECT_NEAR(3 * kFps + 9 * kFps + more, 19 * kFps, 1) << "ten seconds running plus nine paused";
}

TEST_F(TimerFixture, CancelCallsKillHandlerOnceWithElapsedOrFullDuration) {
    struct Case {
        bool isComplete;
        bool completionCancelsToo;
        std::vector<std::string> expectedCalls;
        float expectedKillValue;
    };
    // Each timer is cancelled 1 s into its 2 s. A plain cancel reports the elapsed 1, and a
    // completing one reports the full 2 after the completion handler has run. In the last row that
    // handler cancels first, without completing, so the kill handler gets 1 and the outer cancel
    // adds nothing.
    const Case cases[] = {
        {false, false, {"kill"}, 1.0f},
        {true, false, {"complete", "kill"}, 2.0f},
        {true, true, {"complete", "kill"}, 1.0f},  // the nested cancel is the one that counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isComplete << c.completionCancelsToo);
        std::vector<std::string> calls;
        float killValue = -1;
        // Declared before the registration so that the completion handler can refer to it; it is
        // assigned by the time the handler runs.
        engine::Ref<VTimer> timer;
        timer = Manager().RegisterTimer(2, [&] {
            calls.push_back("complete");
            if (c.completionCancelsToo) {
                timer->Cancel();
            }
        });
        TimerExtensions::OnKill(timer, [&](float t) {
            calls.push_back("kill");
            killValue = t;
        });
        StepFrames(kFps);
        timer->Cancel(c.isComplete);
        // The timer is already done, so neither this cancel nor the pause may call a handler. No
        // pass has run in between, which is why the handle is still usable.
        timer->Cancel(c.isComplete);
        timer->Pause();
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_NEAR(killValue, c.expectedKillValue, 0.02f);
        EXPECT_TRUE(timer->isDone());
        StepFrames(3 * kFps);
        EXPECT_EQ(calls, c.expectedCalls) << "a cancelled timer never completes";
    }
}

TEST_F(TimerFixture, UpdateHandlerThatCancelsItsTimerPreventsTheCompletion) {
    int completions = 0;
    int kills = 0;
    engine::Ref<VTimer> timer = Manager().RegisterTimer(0.1f, [&] { ++completions; });
    TimerExtensions::OnKill(timer, [&](float) { ++kills; });
    TimerExtensions::OnUpdate(timer, [timer](float elapsed) {
        // Reported time is capped at the duration, so this holds only once the timer is due. The
        // update handler runs before the completion in that pass, and a cancel made there stops
        // it.
        if (elapsed >= timer->duration()) {
            timer->Cancel();
        }
    });
    StepFrames(kFps);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(TimerFixture, UpdateHandlerThatPausesItsTimerAtTheFireTimeStillCompletesOnce) {
    int completions = 0;
    engine::Ref<VTimer> timer = Manager().RegisterTimer(0.1f, [&] { ++completions; });
    TimerExtensions::OnUpdate(timer, [&timer](float elapsed) {
        if (elapsed >= timer->duration()) {
            // Unlike a cancel, a pause made in the due pass does not hold back the completion. The
            // timer then ends as usual instead of staying paused.
            timer->Pause();
        }
    });
    StepFrames(kFps);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer) << "done, and dropped";
}

TEST_F(TimerFixture, DestroyedOwnerEndsTimerAndGapSilently) {
    struct Case {
        const char* when;
        int framesBeforeDestroy;
        int expectedCompletions;
    };
    // A duration of 0.5 s puts the first completion near frame 30, so 10 frames fall before it and
    // 40 fall inside the gap that follows.
    const Case cases[] = {
        {"before the first completion", 10, 0},
        {"between two repetitions", 40, 1},  // first completion at 30, gap runs to 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        timer_tests::Owner& owner = MakeOwner();
        int completions = 0;
        int kills = 0;
        engine::Ref<VTimer> timer = TimerExtensions::AttachTimer(owner, 0.5f, [&] { ++completions; });
        TimerExtensions::OnKill(TimerExtensions::SetLoops(timer, 3, 0.5f), [&](float) { ++kills; });
        const engine::Ref<VTimer> handle(timer);

        StepFrames(c.framesBeforeDestroy);
        engine::Destroy(owner.Object());
        StepFrames(2);
        EXPECT_FALSE(handle) << "dropped at the first pass after the owner went";
        // Three seconds would cover the remaining repetitions and gaps, so a timer that outlived
        // its owner would show up in the counts. The kill handler stays silent as well: losing the
        // owner is not a cancel.
        StepFrames(3 * kFps);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_EQ(kills, 0);
    }
}

TEST_F(TimerFixture, RealTimeTimersIgnoreTheTimeScale) {
    struct Case {
        bool useRealTime;
        int expectedFrames;
    };
    // Three seconds at half speed first: game time then lags real time by 1.5 s, which a timer that
    // switches clocks must not count.
    const Case cases[] = {{false, 2 * kFps}, {true, kFps}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useRealTime);
        Clock().SetTimeScale(0.5f);
        StepFrames(3 * kFps);
        bool completed = false;
        engine::Ref<VTimer> timer = Manager().RegisterTimer(1, [&] { completed = true; });
        TimerExtensions::SetUseRealTime(timer, c.useRealTime);
        // Switching clocks must also move the start time to the new clock. Otherwise the lag would
        // count as elapsed time and the one-second timer would be due at once.
        EXPECT_NEAR(timer->GetTimeElapsed(), 0.0f, 1e-4f);
        EXPECT_NEAR(FramesUntil([&] { return completed; }), c.expectedFrames, 1);
        Clock().SetTimeScale(1);
    }
}

TEST_F(TimerFixture, RatiosOfZeroDurationAndCompletedTimers) {
    engine::Ref<VTimer> instant = Manager().RegisterTimer(0, nullptr);
    // Dividing zero elapsed by zero duration would give NaN, so a timer without duration counts as
    // fully complete, even before its first pass.
    EXPECT_FLOAT_EQ(instant->GetRatioComplete(), 1.0f);
    EXPECT_FLOAT_EQ(instant->GetRatioRemaining(), 0.0f);
    EXPECT_FALSE(std::isnan(instant->GetRatioComplete()));

    engine::Ref<VTimer> timer = Manager().RegisterTimer(2, nullptr);
    // 30 frames are 0.5 s of 2 s: a quarter done, three quarters and 1.5 s left.
    StepFrames(kFps / 2);
    EXPECT_NEAR(timer->GetRatioComplete(), 0.25f, 0.01f);
    EXPECT_NEAR(timer->GetRatioRemaining(), 0.75f, 0.01f);
    EXPECT_NEAR(timer->GetTimeRemaining(), 1.5f, 0.02f);
}

}  // namespace
