/*
 * Checks how sequences lay tweens, intervals and callbacks on one timeline, and how loops,
 * pausing, restarting and nesting move through it. Each test builds a sequence, steps whole 60 Hz
 * frames and compares positions or callback frames with values worked out from the durations.
 * Linear ease is used wherever a value is read halfway, so progress equals elapsed time over
 * duration. The composition has to be finished before the sequence's first frame, because a
 * started sequence refuses changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

namespace tween = engine::tween;
using engine::Ease;
using engine::LoopType;
using engine::Vector3;
using tween_test::TweenFixture;

using Sequence = TweenFixture;

TEST_F(Sequence, AppendJoinIntervalAndCallbacksKeepTheirTimes) {
    engine::Transform& target = MakeTransform();
    std::vector<int> callbackFrames;
    const auto mark = [&] { callbackFrames.push_back(engine::Time::FrameCount()); };
    int completions = 0;
    // Append starts where the timeline ends and Join starts with the tween appended before it. So
    // x runs from 0 to 0.5 s, y from 0 to 0.25 s, the interval lasts until 0.75 s, and z runs from
    // there to 1.25 s. The inserted callback sits at its own time, 0.25 s, although it is added
    // last.
    const engine::SequenceHandle sequence =
        tween::NewSequence()
            .Append(tween::LocalMoveXTo(target, 1, 0.5f).SetEase(Ease::Linear))
            .Join(tween::LocalMoveYTo(target, 1, 0.25f).SetEase(Ease::Linear))
            .AppendInterval(0.25f)
            .AppendCallback(mark)
            .Append(tween::LocalMoveZTo(target, 1, 0.5f).SetEase(Ease::Linear))
            .InsertCallback(0.25f, mark)
            .OnComplete([&] { ++completions; });

    StepSeconds(0.25);
    EXPECT_EQ(target.LocalPosition().y, 1);
    EXPECT_NEAR(target.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(callbackFrames, std::vector<int>{15});
    StepSeconds(0.25);
    EXPECT_EQ(target.LocalPosition().x, 1);
    StepSeconds(0.25);
    // The appended callback fires at 0.75 s, which is frame 45.
    EXPECT_EQ(callbackFrames, (std::vector<int>{15, 45}));
    EXPECT_NEAR(target.LocalPosition().z, 0, 1e-4f);
    StepSeconds(0.25);
    EXPECT_NEAR(target.LocalPosition().z, 0.5f, 1e-4f);
    EXPECT_TRUE(sequence.IsActive());
    StepSeconds(0.25);
    EXPECT_EQ(target.LocalPosition(), Vector3::One());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

// The button shake: pulse, wiggle, settle, pause, again.
TEST_F(Sequence, RestartLoopsReplayFromTheStartWithTheirCallbacks) {
    engine::Transform& button = MakeTransform("Button");
    int cycles = 0;
    int passes = 0;
    int completions = 0;
    tween::NewSequence()
        .Append(tween::ScaleTo(button, 1.1f, 0.3f).SetEase(Ease::Linear))
        .Append(tween::RotateToEuler(button, {0, 0, -7}, 0.05f).SetEase(Ease::Linear))
        .Append(tween::RotateToEuler(button, {0, 0, 7}, 0.1f).SetEase(Ease::Linear))
        .Append(tween::RotateToEuler(button, {0, 0, 0}, 0.05f).SetEase(Ease::Linear))
        .Append(tween::ScaleTo(button, 1, 0.1f).SetEase(Ease::Linear))
        .AppendInterval(1)
        .AppendCallback([&] { ++cycles; })
        .SetLoops(3)
        .OnStepComplete([&] { ++passes; })
        .OnComplete([&] { ++completions; });

    // One pass lasts 0.3 + 0.05 + 0.1 + 0.05 + 0.1 + 1 = 1.6 s. The extra 0.15 s is half of the
    // next pulse.
    StepSeconds(1.6 + 0.15);
    EXPECT_EQ(cycles, 1);
    EXPECT_NEAR(button.LocalScale().x, 1.05f, 1e-3f);  // the pulse started again from scale 1
    StepSeconds(0.2);
    // At 0.35 s into the pass the first wiggle ends at -7 degrees, which reads back as 353.
    EXPECT_NEAR(button.EulerAngles().z, 353, 0.1f);
    // Brings the total to 4.8 s, exactly three passes. The callback at the very end of the
    // timeline must still fire on the pass that completes.
    StepSeconds(1.6 * 2 - 0.35);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(button.LocalScale(), Vector3::One());
    EXPECT_LT(engine::Quaternion::Angle(button.Rotation(), engine::Quaternion::Identity()), 1e-3f);
}

TEST_F(Sequence, YoyoPlaysItsTimelineBackwards) {
    engine::Transform& target = MakeTransform();
    const engine::SequenceHandle sequence =
        tween::NewSequence()
            .Append(tween::LocalMoveXTo(target, 1, 0.25f).SetEase(Ease::Linear))
            .Append(tween::LocalMoveYTo(target, 1, 0.25f).SetEase(Ease::Linear))
            .SetLoops(2, LoopType::Yoyo);
    // Thirty frames play the whole 0.5 s forward pass.
    StepFrames(30);
    EXPECT_EQ(target.LocalPosition().x, 1);
    EXPECT_NEAR(target.LocalPosition().y, 1, 1e-5f);
    StepFrames(9);
    // Going back, y is undone first: after 0.15 of its 0.25 s it stands at 1 - 0.6 = 0.4, and x
    // has not moved yet.
    EXPECT_NEAR(target.LocalPosition().y, 0.4f, 1e-3f);
    EXPECT_EQ(target.LocalPosition().x, 1);
    StepFrames(21);
    EXPECT_EQ(target.LocalPosition(), Vector3::Zero());
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(Sequence, PauseHoldsPlayResumesRestartRewinds) {
    engine::Transform& target = MakeTransform();
    engine::SequenceHandle sequence =
        tween::NewSequence().Append(tween::ScaleTo(target, 3, 1).SetEase(Ease::Linear)).SetLoops(-1);
    StepSeconds(0.5);
    sequence.Pause();
    StepSeconds(0.5);
    // Scale goes from 1 to 3 in a second, so it is 2 at half time; the paused half second does not
    // count.
    EXPECT_NEAR(target.LocalScale().x, 2, 1e-3f);
    EXPECT_FALSE(sequence.IsPlaying());

    sequence.Play();
    StepSeconds(0.25);
    EXPECT_NEAR(target.LocalScale().x, 2.5f, 1e-3f);

    sequence.Pause();
    target.SetLocalScale(Vector3::One() * 7);  // knocked about while paused
    sequence.Restart();
    // Restart writes the starting scale at once, without waiting for a frame. It uses the value
    // from the first start, not the 7 found on the target, and it also ends the pause.
    EXPECT_EQ(target.LocalScale(), Vector3::One());
    EXPECT_TRUE(sequence.IsPlaying());
    StepSeconds(0.5);
    EXPECT_NEAR(target.LocalScale().x, 2, 1e-3f);
}

TEST_F(Sequence, CallbackMayRestartItsOwnSequence) {
    engine::Transform& target = MakeTransform();
    std::vector<int> callbackFrames;
    // Declared ahead of the assignment because the callback captures it by reference and runs in a
    // later frame.
    engine::SequenceHandle sequence;
    sequence = tween::NewSequence()
                   .Append(tween::LocalMoveXTo(target, 1, 0.5f).SetEase(Ease::Linear))
                   .InsertCallback(0.25f, [&] {
                       callbackFrames.push_back(engine::Time::FrameCount());
                       // Restarting on each call would bring the sequence back to this callback
                       // forever.
                       if (callbackFrames.size() == 1) {
                           sequence.Restart();
                       }
                   });
    StepFrames(15);
    // The restart happens in the middle of an update, and the rest of that update must not write
    // the old progress over the rewound position.
    EXPECT_EQ(target.LocalPosition().x, 0);
    StepFrames(15);
    // The replay reaches 0.25 s again after 15 more frames, so the callback fires a second time.
    EXPECT_EQ(callbackFrames, (std::vector<int>{15, 30}));
    EXPECT_NEAR(target.LocalPosition().x, 0.5f, 1e-4f);
    StepFrames(15);
    EXPECT_EQ(target.LocalPosition().x, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(Sequence, NestedSequenceAndDestroyedChildren) {
    engine::Transform& kept = MakeTransform("Kept");
    engine::Transform& doomed = MakeTransform("Doomed");
    int completions = 0;
    // The inner sequence takes 0.5 s of the outer timeline, which therefore ends at 0.75 s, frame
    // 45.
    const engine::SequenceHandle inner =
        tween::NewSequence()
            .Append(tween::LocalMoveXTo(doomed, 1, 0.25f))
            .Append(tween::LocalMoveXTo(kept, 1, 0.25f).SetEase(Ease::Linear));
    tween::NewSequence()
        .Append(inner)
        .Append(tween::LocalMoveYTo(kept, 1, 0.25f).SetEase(Ease::Linear))
        .OnComplete([&] { ++completions; });

    StepFrames(5);
    engine::Destroy(doomed.Object());
    StepFrames(19);
    // The destroyed child keeps its slot, so this move still starts at 0.25 s. Frame 24 is 0.4 s,
    // giving 0.15 / 0.25 = 0.6.
    EXPECT_NEAR(kept.LocalPosition().x, 0.6f, 1e-3f);
    StepFrames(6);
    EXPECT_EQ(kept.LocalPosition().x, 1);
    StepFrames(9);
    // Frame 39 is 0.65 s, which is 0.15 s into the last move.
    EXPECT_NEAR(kept.LocalPosition().y, 0.6f, 1e-3f);
    StepFrames(6);
    EXPECT_EQ(kept.LocalPosition(), (Vector3{1, 1, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(Sequence, RefusesTweensThatStartedAndChangesOnceStarted) {
    engine::LogCapture log;
    engine::Transform& target = MakeTransform();
    const engine::TweenHandle running = tween::LocalMoveXTo(target, 1, 1);
    // One frame is enough to start the tween, after which it can no longer join a sequence.
    StepFrames(1);
    engine::SequenceHandle sequence = tween::NewSequence();
    sequence.Append(running);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Only a tween that has not started and is in no sequence can join a sequence"),
              1);

    sequence.Append(tween::LocalMoveYTo(target, 1, 0.25f));
    StepFrames(1);
    sequence.Append(tween::LocalMoveZTo(target, 1, 0.25f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "A sequence cannot change once it has started or is inside another sequence"),
              1);
    // Together with the frame above this makes 16 frames, enough for the 0.25 s move but not for
    // another one after it.
    StepSeconds(0.25);
    EXPECT_FALSE(sequence.IsActive());  // not lengthened by the refused tween
    EXPECT_EQ(target.LocalPosition().y, 1);
}

}  // namespace
