/*
 * Checks the sampled curve on its own, then tweens that move a transform along it. SampledPath
 * maps a fraction of the length to a point and a direction, and the tween tests build the same
 * path again to know where the walker should be. Frames run at 60 Hz, so a duration in seconds
 * translates directly into a frame count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/tween/path_tween.h"
#include "tests/engine/tween/tween_fixture.h"
#include "tests/support/vector_near.h"

namespace {

namespace tween = engine::tween;
using engine::Ease;
using engine::SampledPath;
using engine::Vector3;
using tween_test::TweenFixture;

using test_support::ExpectNear;

constexpr float kTolerance = 1e-3f;

// Up a slope, then sideways: a bend in full 3D with legs of unequal length.
const std::vector<Vector3> kBend = {{0, 0, 0}, {0, 2, 4}, {6, 2, 4}};

TEST(SampledPathShape, PassesThroughEveryPointAndBends) {
    const SampledPath path(kBend);
    ExpectNear(path.PointAt(0), kBend[0], kTolerance);
    ExpectNear(path.PointAt(1), kBend[2], kTolerance);
    // Fractions outside 0 to 1 are clamped to the end points.
    ExpectNear(path.PointAt(-0.5f), kBend[0], kTolerance);
    ExpectNear(path.PointAt(1.5f), kBend[2], kTolerance);
    // The middle point is a sample; a curved first leg is longer than its chord.
    bool metMiddle = false;
    // The legs differ in length, so the middle point's fraction is not known in advance and has to
    // be searched for. The path is roughly 10.5 long, so 1000 intervals put samples about 0.01
    // apart, inside the 0.02 limit.
    for (int i = 0; i <= 1000 && !metMiddle; ++i) {
        metMiddle = Vector3::Distance(path.PointAt(i / 1000.0f), kBend[1]) < 0.02f;
    }
    EXPECT_TRUE(metMiddle);
    EXPECT_GT(path.Length(),
              Vector3::Distance(kBend[0], kBend[1]) + Vector3::Distance(kBend[1], kBend[2]) - 0.5f);
    ExpectNear(path.DirectionAt(1), Vector3(1, 0, 0), 0.05f);
}

using PathTween = TweenFixture;

TEST_F(PathTween, TravelsAtConstantSpeedFacingAheadAndCompletesOnce) {
    engine::Transform& walker = MakeTransform();
    int completions = 0;
    tween::PathTo(walker, kBend, 2).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    const SampledPath path(kBend);

    StepFrames(1);
    Vector3 last = walker.Position();
    float shortest = 1e9f;
    float longest = 0;
    // Two seconds are 120 frames; stopping at 119 keeps the tween short of completion.
    for (int frame = 2; frame <= 119; ++frame) {
        StepFrames(1);
        const float step = Vector3::Distance(last, walker.Position());
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
        last = walker.Position();
        // Frame 60 is half time, which under linear ease is also half the length.
        if (frame == 60) {
            ExpectNear(walker.Position(), path.PointAt(0.5f), kTolerance);
            ExpectNear(walker.Forward(), path.DirectionAt(0.5f), kTolerance);
        }
    }
    // Chords of a curve are a little shorter than its arcs; the pace itself does not change.
    EXPECT_GT(shortest, longest * 0.9f);
    EXPECT_NEAR(longest, path.Length() / 120, path.Length() / 120 * 0.1f);
    EXPECT_EQ(completions, 0);

    // Frame 120 ends the tween, and the spare frame would expose a second completion.
    StepFrames(2);
    ExpectNear(walker.Position(), kBend.back(), 1e-5f);
    ExpectNear(walker.Forward(), Vector3(1, 0, 0), 0.05f);
    EXPECT_EQ(completions, 1);
}

TEST_F(PathTween, EaseShapesTheProgressAlongTheLength) {
    engine::Transform& walker = MakeTransform();
    tween::PathTo(walker, kBend, 2);  // default OutQuad: three quarters of the way at half time
    StepSeconds(1);
    ExpectNear(walker.Position(), SampledPath(kBend).PointAt(0.75f), kTolerance);
}

TEST_F(PathTween, SinglePointPathSettlesThereWithoutTurning) {
    engine::Transform& walker = MakeTransform();
    // Starts from a turned pose, so that a reset to identity would show. A single point gives no
    // direction to face.
    walker.SetEulerAngles({0, 90, 0});
    const engine::Quaternion turned = walker.Rotation();
    bool done = false;
    tween::PathTo(walker, {{1, 2, 3}}, 0.5f).OnComplete([&] { done = true; });
    StepSeconds(0.6);
    EXPECT_TRUE(done);
    ExpectNear(walker.Position(), {1, 2, 3}, 1e-6f);
    EXPECT_NEAR(engine::Quaternion::Angle(walker.Rotation(), turned), 0, 1e-3f);
}

TEST_F(PathTween, EndsSilentlyWithItsObject) {
    engine::Transform& walker = MakeTransform();
    bool done = false;
    tween::PathTo(walker, kBend, 1).OnComplete([&] { done = true; });
    StepFrames(10);
    engine::Destroy(walker.Object());
    // Runs well past the tween's 60 frames, to where the completion would have fired.
    StepSeconds(1.2);
    EXPECT_FALSE(done);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

}  // namespace
