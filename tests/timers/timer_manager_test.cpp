/*
 * Exercises the timer manager's registration, id lookup, pause, kill and cancel calls, and checks
 * what becomes of a VTimer object once its registration has ended. The tests register timers whose
 * handlers write to a journal or bump a counter, step frames so that the manager makes its passes,
 * then compare what was recorded. A new timer stays pending until a pass takes it in, so several
 * tests step one frame between registrations to have a running and a pending timer side by side.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "src/timers/timer_extensions.h"
#include "tests/timers/timer_fixture.h"

namespace {

using timer_tests::TimerFixture;
using VellFramework::TimerExtensions;
using VellFramework::TimerManager;
using VellFramework::VTimer;

// Frames in one simulated second at normal time scale, so kFps / 2 frames stand for 0.5 s in the
// expectations below.
constexpr int kFps = 60;

// A timer whose handlers write into a journal, tagged with its name.
engine::Ref<VTimer> Journaled(TimerManager& manager, std::vector<std::string>& journal,
                              const std::string& tag, float duration = 1) {
    // The journal is captured by reference and must outlive the last handler call; the tag is
    // copied because the parameter may be gone by the time a handler runs.
    engine::Ref<VTimer> timer =
        manager.RegisterTimer(duration, [&journal, tag] { journal.push_back(tag + ".complete"); });
    TimerExtensions::OnKill(timer, [&journal, tag](float) { journal.push_back(tag + ".kill"); });
    TimerExtensions::OnPause(timer, [&journal, tag](float) { journal.push_back(tag + ".pause"); });
    TimerExtensions::OnResume(timer, [&journal, tag] { journal.push_back(tag + ".resume"); });
    return timer;
}

TEST_F(TimerFixture, SharedIdReachesBothTimersAndNoOther) {
    std::vector<std::string> journal;
    engine::Ref<VTimer> first = TimerExtensions::SetId(Journaled(Manager(), journal, "first"), "shared");
    engine::Ref<VTimer> second = TimerExtensions::SetId(Journaled(Manager(), journal, "second"), "shared");
    TimerExtensions::SetId(Journaled(Manager(), journal, "other"), "other");

    Manager().PauseTimer("shared");  // before any pass: found by id while still pending
    EXPECT_EQ(journal, (std::vector<std::string>{"first.pause", "second.pause"}));
    Manager().ResumeTimer("shared");
    // An id that no timer holds must reach nobody. Had it killed the shared timers, their kill
    // entries would go with the clear below and be missing from the later check.
    Manager().KillTimer("missing");
    StepFrames(1);
    EXPECT_FALSE(first->isPaused());
    EXPECT_FALSE(second->isPaused());
    journal.clear();

    Manager().KillTimer("shared");
    EXPECT_EQ(journal, (std::vector<std::string>{"first.kill", "second.kill"}));
    // The remaining one-second timer completes here and adds no kill entry: a natural end does not
    // call the kill handler.
    StepFrames(kFps + 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.kill", "second.kill", "other.complete"}));
}

TEST_F(TimerFixture, EmptyIdReachesUnnamedRunningTimersAndEveryPendingOne) {
    std::vector<std::string> journal;
    Journaled(Manager(), journal, "running");
    TimerExtensions::SetId(Journaled(Manager(), journal, "named"), "named");
    StepFrames(1);
    Journaled(Manager(), journal, "pending");
    TimerExtensions::SetId(Journaled(Manager(), journal, "pendingNamed"), "late");

    // This lookup reaches running timers without an id, so "named" is left out, but it takes every
    // pending timer whatever its id. Running timers are handled before pending ones.
    Manager().PauseTimer("");
    EXPECT_EQ(journal, (std::vector<std::string>{"running.pause", "pending.pause", "pendingNamed.pause"}));
}

TEST_F(TimerFixture, KillTimerRunsHandlersOnceAndRecyclesTheObject) {
    struct Case {
        bool isComplete;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{false, {"t.kill"}}, {true, {"t.complete", "t.kill"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isComplete);
        std::vector<std::string> journal;
        engine::Ref<VTimer> timer = Journaled(Manager(), journal, "t");
        float killedAt = -1;
        // Replaces the kill handler that Journaled set, which is why the expected journal holds a
        // single "t.kill".
        TimerExtensions::OnKill(timer, [&](float t) {
            journal.push_back("t.kill");
            killedAt = t;
        });
        StepFrames(kFps / 2);
        // The raw address is kept because the handle reads as empty after the kill and could no
        // longer identify the object.
        const VTimer* const object = timer.Get();
        Manager().KillTimer(timer, c.isComplete);
        Manager().KillTimer(timer, c.isComplete);
        EXPECT_EQ(journal, c.expected);
        // 30 of 60 frames have run, so a plain kill reports about 0.5 s; a completing kill reports
        // the full duration of 1.
        EXPECT_NEAR(killedAt, c.isComplete ? 1.0f : 0.5f, 0.02f);
        EXPECT_FALSE(timer) << "a killed timer's handle reads as gone";

        StepFrames(1);
        EXPECT_EQ(Manager().RegisterTimer(1, nullptr).Get(), object)
            << "the next registration reuses the object";
        Manager().CancelAllTimers();
    }
}

// However a timer is killed, its object serves one registration at a time afterwards.
TEST_F(TimerFixture, KilledTimerObjectIsNeverHandedToTwoRegistrations) {
    struct Case {
        const char* name;
        bool killWhilePending;
        std::function<void(TimerManager&, const engine::Ref<VTimer>&)> kill;
    };
    const Case cases[] = {
        {"killed twice", false,
         [](TimerManager& m, const engine::Ref<VTimer>& t) {
             m.KillTimer(t);
             m.KillTimer(t);
         }},
        {"killed by an id it holds as running and as pending", true,
         [](TimerManager& m, const engine::Ref<VTimer>& t) {
             m.SetId(t, "");
             m.KillTimer("");
         }},
        {"killed while pending", true, [](TimerManager& m, const engine::Ref<VTimer>& t) { m.KillTimer(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int killedCompletions = 0;
        int kills = 0;
        engine::Ref<VTimer> killed = Manager().RegisterTimer(0.1f, [&] { ++killedCompletions; });
        TimerExtensions::OnKill(killed, [&](float) { ++kills; });
        // A timer joins the running ones in a pass, so one frame decides whether the kill meets a
        // running or a pending timer.
        if (!c.killWhilePending) {
            StepFrames(1);
        }
        c.kill(Manager(), killed);
        EXPECT_EQ(kills, 1);

        // Two timers are registered before a pass and two after it. Each lasts 0.1 s, about 6
        // frames, so all four are alive together and must have four different addresses; an object
        // returned to the pool twice could appear here twice.
        std::vector<int> completions(4, 0);
        std::set<const VTimer*> objects;
        objects.insert(Manager().RegisterTimer(0.1f, [&] { ++completions[0]; }).Get());
        objects.insert(Manager().RegisterTimer(0.1f, [&] { ++completions[1]; }).Get());
        StepFrames(1);
        objects.insert(Manager().RegisterTimer(0.1f, [&] { ++completions[2]; }).Get());
        objects.insert(Manager().RegisterTimer(0.1f, [&] { ++completions[3]; }).Get());
        EXPECT_EQ(objects.size(), 4u);

        StepFrames(kFps);
        EXPECT_EQ(completions, (std::vector<int>{1, 1, 1, 1}));
        EXPECT_EQ(killedCompletions, 0);
        EXPECT_EQ(kills, 1);
    }
}

// A handle kept past its timer's end reads as empty, and nothing done through it reaches the timer that
// the same object serves next.
TEST_F(TimerFixture, HandleOfAnEndedOrKilledTimerReachesNothing) {
    struct Case {
        const char* name;
        float duration;
        int loops;
        bool kill;
    };
    // After one frame the first timer has completed, the second has nearly ten seconds left, and
    // the third has completed once and waits in its 0.5 s gap.
    const Case cases[] = {
        {"completed and dropped", 0, 1, false},
        {"killed while running", 10, 1, true},
        {"killed between repetitions", 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Ref<VTimer> stale = Manager().RegisterTimer(c.duration, nullptr);
        TimerExtensions::SetLoops(stale, c.loops, 0.5f);
        StepFrames(1);
        if (c.kill) {
            Manager().KillTimer(stale);
        }
        StepFrames(1);
        ASSERT_FALSE(stale);

        int completions = 0;
        const engine::Ref<VTimer> next = Manager().RegisterTimer(0.5f, [&] { ++completions; });
        // None of these calls may reach the new timer. Five loops would keep it alive past the
        // second stepped below, a pause would hold back its completion, and a kill would prevent
        // it.
        TimerExtensions::SetLoops(TimerExtensions::SetId(stale, "stale"), 5);
        Manager().PauseTimer(stale);
        Manager().KillTimer(stale);
        Manager().KillTimer("stale");
        StepFrames(kFps);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(next);
        Manager().CancelAllTimers();
    }
}

TEST_F(TimerFixture, GapOfAKilledLoopingTimerLeavesTheReissuedObjectAlone) {
    engine::Ref<VTimer> looping = Manager().RegisterTimer(0, nullptr);
    TimerExtensions::SetLoops(looping, -1, 0.5f);
    StepFrames(2);  // completed once, its gap runs for half a second
    const VTimer* const object = looping.Get();
    Manager().KillTimer(looping);
    StepFrames(1);

    bool completed = false;
    engine::Ref<VTimer> reissued = Manager().RegisterTimer(1, [&] { completed = true; });
    ASSERT_EQ(reissued.Get(), object);
    // The old gap would end about half a second into this one-second timer. A restart at that
    // moment would push completion to nearly 90 frames instead of 60.
    const int frames = FramesUntil([&] { return completed; });
    EXPECT_NEAR(frames, kFps, 1) << "the old gap's restart must not move the new start";
}

TEST_F(TimerFixture, HandlerThatKillsItsTimerAndRegistersAnotherKeepsItsOwnState) {
    const std::string label(64, 'x');  // long enough to live on the heap
    std::string seen;
    engine::Ref<VTimer> timer;
    // The handle is captured by reference because it is assigned only after RegisterTimer returns,
    // while the label is copied into the handler itself. Killing the timer and registering another
    // from inside the handler must not destroy those captures while it still runs.
    timer = Manager().RegisterTimer(0, [&, label] {
        Manager().KillTimer(timer);
        Manager().RegisterTimer(5, [] {});
        seen = label;  // the handler's own captures are still intact
    });
    StepFrames(1);
    EXPECT_EQ(seen, label);
}

TEST_F(TimerFixture, CancelAllKillsRunningAndPendingTimersOnce) {
    std::vector<std::string> journal;
    Journaled(Manager(), journal, "running", 0.5f);
    StepFrames(1);
    Journaled(Manager(), journal, "pending", 0.5f);

    Manager().CancelAllTimers();
    EXPECT_EQ(journal, (std::vector<std::string>{"running.kill", "pending.kill"}));
    // A full second passes both 0.5 s durations, so a cancelled timer that still completed would
    // add a third entry.
    StepFrames(kFps);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TimerFixture, PauseAllThenResumeAllCallsEachHandlerOnce) {
    std::vector<std::string> journal;
    Journaled(Manager(), journal, "a");
    StepFrames(1);
    Journaled(Manager(), journal, "b");

    Manager().PauseAllTimers();
    // The repeated call finds both timers paused, the running and the pending one, and adds no
    // entries.
    Manager().PauseAllTimers();
    Manager().ResumeAllTimers();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.pause", "b.pause", "a.resume", "b.resume"}));
}

TEST_F(TimerFixture, AfterTheManagerIsGoneAttachingGivesNoTimer) {
    timer_tests::Owner& owner = MakeOwner();
    engine::Destroy(Manager().Object());
    // The frame lets the destruction go through before the instance is looked up.
    StepFrames(1);
    EXPECT_EQ(TimerManager::VInstance(), nullptr);
    // Attaching yields null and SetLoops passes it on, so chained calls need no check in between.
    EXPECT_EQ(TimerExtensions::SetLoops(TimerExtensions::AttachTimer(owner, 1, [] {}), 3), nullptr);
}

}  // namespace
