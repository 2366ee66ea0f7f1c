/*
 * Steps a scene frame by frame and checks what tweens have written to their targets at chosen
 * moments. A test makes a target, starts a tween on it, tunes it through the returned handle and
 * then advances time with StepFrames or StepSeconds. The expected numbers rest on frames of 1/60
 * second, so 30 of them make half a second. Callbacks count passes and completions in locals
 * captured by reference, while the handle tells whether the tween still runs.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/math/quaternion.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "tests/engine/tween/tween_fixture.h"
#include "tests/support/vector_near.h"

namespace {

namespace tween = engine::tween;
using engine::Ease;
using engine::LoopType;
using engine::Vector3;
using tween_test::TweenFixture;

using test_support::ExpectNear;

using MoveTween = TweenFixture;

// At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad 0.5 * 0.5 = 0.25. The case without an
// ease must match OutQuad, which pins that as the default. For 0.75 the target stands at (8.5, -1,
// 4.5).
TEST_F(MoveTween, MidpointFollowsTheEase) {
    struct Case {
        std::optional<Ease> ease;
        float eased;
    };
    const Case cases[] = {
        {std::nullopt, 0.75f}, {Ease::OutQuad, 0.75f}, {Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}};
    const Vector3 from{1, 2, 3};
    const Vector3 to{11, -2, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eased);
        engine::Transform& target = MakeTransform();
        target.SetPosition(from);
        engine::TweenHandle handle = tween::MoveTo(target, to, 0.5f);
        if (c.ease) {
            handle.SetEase(*c.ease);
        }
        StepFrames(15);
        ExpectNear(target.Position(), from + (to - from) * c.eased);
    }
}

TEST_F(MoveTween, EndsOnTheExactValueOnceAndIsGone) {
    engine::Transform& target = MakeTransform();
    // Values for which blending all the way (start + (end - start) * 1) misses the end in float.
    target.SetPosition({-7.3f, 3.7f, 123.456f});
    const Vector3 to{0.1f, -0.01f, 0.1f};
    int completions = 0;
    const engine::TweenHandle handle =
        tween::MoveTo(target, to, 0.5f).SetEase(Ease::InOutSine).OnComplete([&] { ++completions; });

    // One frame short of the 30 that fill 0.5 s, so finishing early would show here.
    StepFrames(29);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_EQ(completions, 0);
    StepFrames(1);
    EXPECT_EQ(target.LocalPosition(), to);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
    StepFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

// The delay lasts 30 frames, 10 before the target is moved to x = 2 and 20 after. The tween then
// runs from 2 to 5 and passes 3.5 half way; a start value taken at creation would give 3 there.
TEST_F(MoveTween, DelayWaitsBeforeTakingTheStartValue) {
    engine::Transform& target = MakeTransform();
    target.SetLocalPosition({1, 0, 0});
    tween::LocalMoveXTo(target, 5, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);

    StepFrames(10);
    EXPECT_EQ(target.LocalPosition().x, 1);
    target.SetLocalPosition({2, 0, 0});  // moved while the tween waits: play starts from here
    StepFrames(20);
    EXPECT_NEAR(target.LocalPosition().x, 2, 1e-4f);
    StepSeconds(0.25);
    EXPECT_NEAR(target.LocalPosition().x, 3.5f, 1e-3f);
    StepSeconds(0.25);
    EXPECT_EQ(target.LocalPosition().x, 5);
}

// A pass of 0.25 s takes 15 frames. Restart begins each pass at -1 and so ends on 4, while Yoyo
// turns round after each pass: two passes finish back on -1, three on 4.
TEST_F(MoveTween, LoopsCountPassesAndEndWhereTheirTypeSays) {
    struct Case {
        int loops;
        LoopType type;
        float finalX;
    };
    const Case cases[] = {{3, LoopType::Restart, 4}, {2, LoopType::Yoyo, -1}, {3, LoopType::Yoyo, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        engine::Transform& target = MakeTransform();
        target.SetLocalPosition({-1, 0, 0});
        int steps = 0;
        int completions = 0;
        const engine::TweenHandle handle = tween::LocalMoveXTo(target, 4, 0.25f)
                                               .SetLoops(c.loops, c.type)
                                               .OnStepComplete([&] { ++steps; })
                                               .OnComplete([&] { ++completions; });
        StepFrames(15 * c.loops - 1);
        EXPECT_EQ(steps, c.loops - 1);
        EXPECT_TRUE(handle.IsActive());
        StepFrames(1);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(target.LocalPosition().x, c.finalX);
        EXPECT_FALSE(handle.IsActive());
    }
}

// A loop count of -1 sets no end. One pass covers 300 units in a second, so at 1.5 s the hand is
// at 0 in its second pass, and after 10 s the tenth pass has brought it back to -150.
TEST_F(MoveTween, EndlessYoyoSwingsUntilKilled) {
    engine::Transform& hand = MakeTransform("Hand");
    hand.SetLocalPosition({-150, 300, 0});
    int passes = 0;
    engine::TweenHandle swing = tween::LocalMoveXTo(hand, 150, 1)
                                    .SetEase(Ease::Linear)
                                    .SetLoops(-1, LoopType::Yoyo)
                                    .OnStepComplete([&] { ++passes; });

    StepSeconds(1.5);
    EXPECT_NEAR(hand.LocalPosition().x, 0, 0.01f);  // half way back
    StepSeconds(8.5);
    EXPECT_EQ(passes, 10);
    EXPECT_NEAR(hand.LocalPosition().x, -150, 0.01f);
    EXPECT_EQ(hand.LocalPosition().y, 300);
    EXPECT_TRUE(swing.IsActive());

    swing.Kill();
    StepSeconds(0.5);
    EXPECT_NEAR(hand.LocalPosition().x, -150, 0.01f);
    EXPECT_FALSE(swing.IsActive());
}

// Where a pass ends depends on its direction. At 1.25 s the second pass is running from 2 back to
// 0, so Complete puts the target on 0 and still calls OnComplete once.
TEST_F(MoveTween, CompletingAnEndlessTweenStopsAtTheEndOfItsPass) {
    engine::Transform& target = MakeTransform();
    int completions = 0;
    engine::TweenHandle handle =
        tween::LocalMoveXTo(target, 2, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    StepSeconds(1.25);  // on the way back
    handle.Complete();
    EXPECT_EQ(target.LocalPosition().x, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
}

// The 0.2 is added to the world y the text starts from, giving 1.2 whatever the parent's height.
// The tween must change y alone: writing back the whole starting position would undo the shift to
// z = -3 made half way.
TEST_F(MoveTween, SingleAxisKeepsTheOtherAxesAndRelativeAddsToTheStart) {
    engine::Transform& parent = MakeTransform("Parent");
    parent.SetPosition({0, 10, 0});
    engine::Transform& text = Scene().CreateObject("Text", &parent).GetTransform();
    text.SetPosition({1, 1, 0});
    tween::MoveYTo(text, 0.2f, 0.2f).SetRelative();

    StepFrames(6);
    text.SetPosition(text.Position() + Vector3{0, 0, -3});  // something else moves the text meanwhile
    StepFrames(6);
    EXPECT_FLOAT_EQ(text.Position().y, 1.2f);
    EXPECT_FLOAT_EQ(text.Position().x, 1);
    EXPECT_FLOAT_EQ(text.Position().z, -3);
}

// From 0 to 270 degrees the shorter way is 90 degrees backwards, so half way the angle is -45,
// read as 315; the longer way would show 135.
TEST_F(MoveTween, RotationTakesTheShorterWay) {
    engine::Transform& target = MakeTransform();
    const engine::Quaternion end = engine::Quaternion::Euler(0, 270, 0);
    tween::LocalRotateToEuler(target, {0, 270, 0}, 1).SetEase(Ease::Linear);

    StepSeconds(0.5);
    EXPECT_NEAR(target.LocalEulerAngles().y, 315, 0.05f);
    StepSeconds(0.5);
    // Measures the angle between the two because a quaternion and its negative stand for the same
    // rotation, which a comparison by component would miss.
    EXPECT_LT(engine::Quaternion::Angle(target.LocalRotation(), end), 1e-2f);
}

// At a time scale of 0 the first tween stays at its start and active, while the second uses up its
// 0.5 s in the same steps.
TEST_F(MoveTween, IgnoringTheTimeScaleRunsOnRealFrameTime) {
    engine::Transform& scaled = MakeTransform("Scaled");
    engine::Transform& unscaled = MakeTransform("Unscaled");
    const engine::TweenHandle slow = tween::ScaleTo(scaled, 2, 0.5f);
    const engine::TweenHandle real = tween::ScaleTo(unscaled, 2, 0.5f).SetIgnoreTimeScale();
    ASSERT_TRUE(engine::Time::SetTimeScale(0));

    StepSeconds(0.5);
    EXPECT_EQ(scaled.LocalScale(), Vector3::One());
    EXPECT_TRUE(slow.IsActive());
    EXPECT_EQ(unscaled.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(real.IsActive());
}

// A value can be named by a data member, a getter and setter of the class, or a pair of free
// functions. Half way the anchor's y is (-82.5 - 162.5) / 2 = -122.5; at the end the values must
// match exactly.
TEST_F(MoveTween, GetterSetterAndFieldFormsTweenAnyValue) {
    tween_test::Gauge& gauge = Scene().CreateObject("Gauge").AddComponent<tween_test::Gauge>();
    gauge.SetAnchor({0, -82.5f});
    const engine::Color faded{1, 1, 1, 0};
    tween::FieldTo<&tween_test::Gauge::tint>(gauge, faded, 0.5f).SetEase(Ease::Linear);
    tween::PropertyTo<&tween_test::Gauge::Anchor, &tween_test::Gauge::SetAnchor>(gauge, {0, -162.5f}, 0.5f)
        .SetEase(Ease::Linear);
    tween::PropertyTo<&tween_test::GaugeLevel, &tween_test::SetGaugeLevel>(gauge, 0.6f, 0.5f)
        .SetEase(Ease::Linear);

    StepSeconds(0.25);
    EXPECT_NEAR(gauge.tint.a, 0.5f, 1e-4f);
    EXPECT_NEAR(gauge.Anchor().y, -122.5f, 1e-3f);
    EXPECT_NEAR(gauge.level, 0.3f, 1e-4f);
    StepSeconds(0.25);
    EXPECT_EQ(gauge.tint, faded);
    EXPECT_EQ(gauge.Anchor(), (engine::Vector2{0, -162.5f}));
    EXPECT_EQ(gauge.level, 0.6f);
}

// Even a failed start returns a handle, so chained calls such as SetEase have to accept an
// inactive one.
TEST(TweenWithoutManager, LogsAndHandsBackAnInactiveHandle) {
    engine::LogCapture log;
    engine::Scene scene;
    engine::Transform& target = scene.CreateObject("Target").GetTransform();
    engine::TweenHandle handle = tween::MoveTo(target, {1, 1, 1}, 1).SetEase(Ease::Linear);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No tween manager is running"));
}

}  // namespace
