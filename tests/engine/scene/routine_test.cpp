/*
 * Checks when the routines of a behaviour resume and what ends them. Runner's coroutines note the
 * frame count, or a word for the pass they run in, around each wait. A test starts them through
 * StartRoutine, steps frames and compares the notes. A routine runs to its first wait inside
 * StartRoutine, so the first mark carries the frame in which it was started, which is 0 before any
 * step. The scene's routine count shows that an ended routine is really gone and not just silent.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/time/time.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::EndOfFrame;
using engine::NextFrame;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

// Records the frame count at each step of its routines.
class Runner : public engine::Behaviour {
public:
    std::vector<int> marks;
    std::vector<std::string> order;

    // Leaves one mark more than it has steps: EveryFrame(3) started in frame 1 marks frames 1, 2,
    // 3 and 4.
    Routine EveryFrame(int steps) {
        for (int i = 0; i < steps; ++i) {
            Mark();
            co_await NextFrame{};
        }
        Mark();
    }
    Routine AfterGameSeconds(float seconds) {
        Mark();
        co_await WaitSeconds{seconds};
        Mark();
    }
    Routine AfterRealSeconds(float seconds) {
        Mark();
        co_await WaitRealSeconds{seconds};
        Mark();
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame{};
        order.push_back("end-of-frame");
    }
    // The flag is taken by reference so that each check sees its present value; the caller's
    // variable must outlive the wait.
    Routine Until(const bool& flag) {
        co_await WaitUntil{[&flag] { return flag; }};
        Mark();
    }
    Routine Failing() {
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    }
    // The id exists only once StartRoutine has returned, which is after the first mark. Taken by
    // reference, it is filled in by the time the routine resumes; a copy would still hold 0.
    Routine StopsItself(engine::RoutineId& self) {
        Mark();
        co_await NextFrame{};
        StopRoutine(self);
        Mark();  // runs on to the next wait, then the routine is gone
        co_await NextFrame{};
        Mark();
    }

protected:
    void Update() override { order.push_back("update"); }
    void LateUpdate() override { order.push_back("late-update"); }

private:
    void Mark() { marks.push_back(engine::Time::FrameCount()); }
};

class Routines : public test_support::AppFixture {
protected:
    // The base fixture is built before this member, so its scene is ready here. The reference ends
    // with the object, so a test must not use it once a destruction has gone through.
    Runner& runner = Scene().CreateObject("Runner").AddComponent<Runner>();
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrameAfterUpdates) {
    StepFrames(1);  // frame 1
    runner.StartRoutine(runner.EveryFrame(3));
    EXPECT_EQ(runner.marks, (std::vector<int>{1}));
    // One frame more than the routine needs, to show that nothing is marked in frame 5.
    StepFrames(4);
    EXPECT_EQ(runner.marks, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Scene().Routines().Count(), 0u);
}

TEST_F(Routines, EndOfFrameWaitResumesAfterLateUpdate) {
    StepFrames(1);
    // Drops the update calls of the first frame, so that the order below is that of one frame.
    runner.order.clear();
    runner.StartRoutine(runner.AtEndOfFrame());
    StepFrames(1);
    EXPECT_EQ(runner.order, (std::vector<std::string>{"update", "late-update", "end-of-frame"}));
}

TEST_F(Routines, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    StepFrames(1);                                       // time 1/60
    runner.StartRoutine(runner.AfterGameSeconds(0.5f));  // due at 31/60
    // Half a second is 30 frames of 1/60: frame 30 is still too early and frame 31 is due.
    StepFrames(29);
    EXPECT_EQ(runner.marks.size(), 1u);
    StepFrames(1);
    EXPECT_EQ(runner.marks, (std::vector<int>{1, 31}));

    runner.marks.clear();
    Clock().SetTimeScale(0);
    runner.StartRoutine(runner.AfterGameSeconds(0.1f));
    runner.StartRoutine(runner.AfterRealSeconds(0.1f));
    // At scale 0 game time stands still, so that wait does not end in 120 frames. The real one
    // takes 6 frames for 0.1 seconds and resumes in frame 37.
    StepFrames(120);
    EXPECT_EQ(runner.marks, (std::vector<int>{31, 31, 37}));  // only the real-time wait came through
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
    bool ready = false;
    runner.StartRoutine(runner.Until(ready));
    StepFrames(3);
    EXPECT_TRUE(runner.marks.empty());
    // Setting the flag resumes nothing by itself; the condition is looked at in the next frame,
    // number 4.
    ready = true;
    StepFrames(1);
    EXPECT_EQ(runner.marks, (std::vector<int>{4}));
}

TEST_F(Routines, StopWithTheObjectButNotWithTheEnabledFlag) {
    // A hundred steps are far more than the frames stepped here, so the routine cannot end on its
    // own.
    runner.StartRoutine(runner.EveryFrame(100));
    runner.SetEnabled(false);
    StepFrames(2);
    // Marks from frames 0, 1 and 2: a disabled behaviour gets no updates, but its routines go on.
    EXPECT_EQ(runner.marks.size(), 3u);

    runner.Object().SetActive(false);
    StepFrames(2);
    EXPECT_EQ(runner.marks.size(), 3u);
    EXPECT_EQ(Scene().Routines().Count(), 0u);

    runner.Object().SetActive(true);
    // Deactivation removed the first routine for good, so a new one is needed to see what
    // destruction does.
    runner.StartRoutine(runner.EveryFrame(100));
    engine::Destroy(runner.Object());
    StepFrames(2);
    EXPECT_EQ(Scene().Routines().Count(), 0u);
}

TEST_F(Routines, StoppingItselfEndsAtTheNextWait) {
    engine::RoutineId id = 0;
    id = runner.StartRoutine(runner.StopsItself(id));
    StepFrames(3);
    // Frame 1 is marked after the stop, as the code up to the next wait still runs. The third mark
    // is not reached.
    EXPECT_EQ(runner.marks, (std::vector<int>{0, 1}));
    EXPECT_EQ(Scene().Routines().Count(), 0u);
}

TEST_F(Routines, FailureIsLoggedAndEndsTheRoutine) {
    engine::LogCapture log;
    // The routine throws only after its first wait, so the exception comes up while a frame is
    // stepped and not inside StartRoutine.
    runner.StartRoutine(runner.Failing());
    StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Routine of Runner failed: bad step"));
    EXPECT_EQ(Scene().Routines().Count(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    engine::LogCapture log;
    runner.Object().SetActive(false);
    // Id 0 stands for a routine that was not started.
    EXPECT_EQ(runner.StartRoutine(runner.EveryFrame(1)), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Routine not started: Runner is not active"));
}

}  // namespace
