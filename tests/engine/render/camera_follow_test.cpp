/*
 * Steps a scene frame by frame and checks how a follow component moves the object it sits on. The
 * fixture makes a target and an eye, and each test places them before adding the component,
 * because the offset is measured from their positions when following starts. Later frames then
 * pull the eye towards target plus offset.
 */
#include <gtest/gtest.h>

#include "engine/render/camera_follow.h"
#include "engine/scene/scene.h"
#include "tests/support/app_fixture.h"
#include "tests/support/vector_near.h"

namespace {

using engine::CameraFollow;
using engine::Vector3;

using test_support::ExpectNear;

class Follow : public test_support::AppFixture {
protected:
    Follow()
        : target(Scene().CreateObject("Runner").GetTransform()),
          eye(Scene().CreateObject("Eye").GetTransform()) {}

    CameraFollow& AddFollow() {
        CameraFollow& follow = eye.Object().AddComponent<CameraFollow>();
        follow.target = &target;
        return follow;
    }

    engine::Transform& target;
    engine::Transform& eye;
};

TEST_F(Follow, KeepsTheStartingOffsetAndConvergesWhenTheTargetMoves) {
    target.SetPosition({0, 0, 2});
    eye.SetPosition({1, 10, -8});
    const CameraFollow& follow = AddFollow();
    EXPECT_EQ(follow.smoothing, CameraFollow::kDefaultSmoothing);

    StepFrames(3);
    // Offset is eye minus target: (1, 10, -8) - (0, 0, 2) = (1, 10, -10).
    ExpectNear(follow.offset, {1, 10, -10});
    EXPECT_EQ(eye.Position(), (Vector3{1, 10, -8}));  // already in place: stays exactly put

    target.SetPosition({-2, 0, 6});
    StepFrames(30);
    ExpectNear(eye.Position(), {-1, 10, -4});
}

TEST_F(Follow, EachFrameClosesSmoothingTimesFrameTimeOfTheGap) {
    struct Case {
        float smoothing;
        float afterOneFrame;  // x, on the way from 0 to 10 in a 1/60 s frame
        float afterTwoFrames;
    };
    // The share closed per frame is smoothing / 60, capped at 1. Smoothing 6 closes a tenth: 0 to
    // 1, then 1 + 0.9 = 1.9.
    const Case cases[] = {
        {6, 1.0f, 1.9f},
        {30, 5.0f, 7.5f},
        {CameraFollow::kDefaultSmoothing, 10 * 50 / 60.0f, 10 - 10 * (10 / 60.0f) * (10 / 60.0f)},
        {120, 10, 10},  // more than the whole way is the whole way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smoothing);
        eye.SetPosition({});
        target.SetPosition({});
        CameraFollow& follow = AddFollow();
        follow.smoothing = c.smoothing;
        StepFrames(1);  // takes a zero offset before its first frame
        follow.offset = {10, 0, 0};
        StepFrames(1);
        EXPECT_NEAR(eye.Position().x, c.afterOneFrame, 1e-4f);
        StepFrames(1);
        EXPECT_NEAR(eye.Position().x, c.afterTwoFrames, 1e-4f);
        // Destruction completes at the end of a frame, so the step below clears this component
        // before the next case adds another to the same eye.
        engine::Destroy(follow);
        StepFrames(1);
    }
}

TEST_F(Follow, WithoutATargetItStaysWhereItIs) {
    eye.SetPosition({4, 5, 6});
    CameraFollow& follow = AddFollow();
    follow.target = nullptr;
    follow.offset = {1, 1, 1};
    StepFrames(5);
    EXPECT_EQ(follow.offset, (Vector3{1, 1, 1}));  // nothing to measure from
    EXPECT_EQ(eye.Position(), (Vector3{4, 5, 6}));

    follow.target = &target;
    engine::Destroy(target.Object());
    StepFrames(1);  // still followed in the frame it is destroyed
    // Read only after the destroying frame, which may still move the eye.
    const Vector3 left = eye.Position();
    StepFrames(5);
    EXPECT_FALSE(follow.target);
    EXPECT_EQ(eye.Position(), left);
}

TEST_F(Follow, FollowsInWorldSpaceUnderAMovedParent) {
    engine::Transform& rig = Scene().CreateObject("Rig").GetTransform();
    rig.SetPosition({100, 0, 0});
    eye.SetParent(&rig, false);
    eye.SetLocalPosition({0, 3, 0});
    target.SetPosition({100, 0, 0});
    CameraFollow& follow = AddFollow();
    StepFrames(1);
    // Mixing the eye's local position with the target's world position would give (-100, 3, 0)
    // here.
    ExpectNear(follow.offset, {0, 3, 0});
    target.SetPosition({104, 0, 0});
    StepFrames(30);
    ExpectNear(eye.Position(), {104, 3, 0});
}

}  // namespace
