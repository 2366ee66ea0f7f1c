/*
 * Tests the small behaviours that move or shape scenery: the sliding track, the swinging object,
 * the follower, the stretched line and the camera's field of view. Each test builds its objects
 * from nothing, sets the component's fields, steps the clock and compares transforms with values
 * worked out by hand. Expected distances depend on the fixture's step of 60 frames a second. The
 * track also depends on the level manager's playing state, which its test switches on and off.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "src/gameplay/camera_unit.h"
#include "src/gameplay/follow.h"
#include "src/gameplay/ground_move.h"
#include "src/gameplay/move_around.h"
#include "src/gameplay/tether.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

class Scenery : public gameplay_test::GameplayFixture {
protected:
    SceneObject& Object(const std::string& name, Vector3 position) {
        SceneObject& object = Scene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }

    // A swinging object between markers at x = -2 and x = 2, created at x = 0.
    SceneObject& Swinger(bool isOpen) {
        SceneObject& left = Object("Left", {-2, 1, 3});
        SceneObject& right = Object("Right", {2, 1, 3});
        SceneObject& swinger = Object("Swinger", {0, 1, 3});
        // Components are added while the object is inactive, so the markers, speed and open flag
        // are all in place before MoveAround first runs.
        swinger.SetActive(false);
        auto& moveAround = swinger.AddComponent<MoveAround>();
        moveAround.isOpen = isOpen;
        moveAround.left = &left.GetTransform();
        moveAround.right = &right.GetTransform();
        moveAround.speed = 2;
        swinger.SetActive(true);
        return swinger;
    }
};

TEST_F(Scenery, TrackSlidesOnlyWhilePlaying) {
    SceneObject& track = Object("Track", {0, 0, 10});
    track.SetActive(false);
    track.AddComponent<GroundMove>().moveSpeed = 9;  // the template's value gives way to 4
    track.SetActive(true);

    StepSeconds(1);
    EXPECT_EQ(track.GetTransform().Position(), Vector3(0, 0, 10));
    VellFramework::LevelManager::VInstance()->SetPlaying(true);
    StepSeconds(1);
    // One second at speed 4 takes z from 10 to 6. Had the 9 been kept, it would have reached 1.
    EXPECT_NEAR(track.GetTransform().Position().z, 6, 1e-3f);
    EXPECT_EQ(track.GetTransform().Position().x, 0);
    VellFramework::LevelManager::VInstance()->SetPlaying(false);
    StepSeconds(1);
    EXPECT_NEAR(track.GetTransform().Position().z, 6, 1e-3f);
}

TEST_F(Scenery, ClosedSwingerStaysPut) {
    const SceneObject& swinger = Swinger(false);
    StepSeconds(3);
    EXPECT_EQ(swinger.GetTransform().Position(), Vector3(0, 1, 3));
    // The marker position is recorded even though the swinger is closed, so the open flag holds
    // back the movement and not the setup.
    EXPECT_EQ(swinger.GetComponent<MoveAround>()->leftPos, Vector3(-2, 1, 3));
}

TEST_F(Scenery, OpenSwingerGoesLeftFirstThenSwingsWithoutEnd) {
    const SceneObject& swinger = Swinger(true);
    // Time accumulates from call to call: the checks below fall at 0.5, 1, 2, 3, 5 and 7 seconds.
    const auto xAfter = [&](float seconds) {
        StepSeconds(seconds);
        return swinger.GetTransform().Position().x;
    };
    // The distance covered in one frame at speed 2. At that speed the first leg, from 0 to -2,
    // takes one second and each full crossing two. Later checks allow two frames because turning
    // round at a marker may not fall exactly on a frame.
    constexpr float kOneFrame = 2.0f / 60;
    EXPECT_NEAR(xAfter(0.5f), -1, kOneFrame);
    EXPECT_NEAR(xAfter(0.5f), -2, kOneFrame);
    EXPECT_NEAR(xAfter(1), 0, 2 * kOneFrame);
    EXPECT_NEAR(xAfter(1), 2, 2 * kOneFrame);
    EXPECT_NEAR(xAfter(2), -2, 2 * kOneFrame);
    EXPECT_NEAR(xAfter(2), 2, 2 * kOneFrame);
    EXPECT_EQ(swinger.GetTransform().Position().y, 1);
}

TEST_F(Scenery, FollowerClosesItsShareOfTheGapEachFrame) {
    struct Case {
        float height;
        float expectedShare;
    };
    // The expected shares fit 1 / (1 + height): heights 0, 1 and 3 give 1, 0.5 and 0.25. With
    // height 3 the follower goes from the origin to (1, 0.5, 2), a quarter of the way to (4, 2,
    // 8).
    for (const Case& c : {Case{0, 1}, Case{1, 0.5f}, Case{3, 0.25f}}) {
        SCOPED_TRACE(c.height);
        SceneObject& target = Object("Target", {4, 0, 8});
        target.GetTransform().SetEulerAngles({0, 45, 0});
        SceneObject& follower = Object("Follower", {0, 0, 0});
        auto& follow = follower.AddComponent<Follow>();
        follow.connectedBody = &target.GetTransform();
        follow.height = c.height;
        follow.yOffset = 2;

        // Exactly one frame, because a second would close a share of what is left and the simple
        // product below would no longer hold.
        StepFrames(1);
        const Vector3 goal(4, 2, 8);
        EXPECT_NEAR(Vector3::Distance(follower.GetTransform().Position(), goal * c.expectedShare), 0, 1e-4f);
        // Rotation is not shared out like position: the follower must match the target's 45
        // degrees within the first frame in all three cases.
        EXPECT_LT(
            engine::Quaternion::Angle(follower.GetTransform().Rotation(), target.GetTransform().Rotation()),
            0.01f);
        engine::Destroy(target);
        engine::Destroy(follower);
        StepFrames(1);
    }
}

TEST_F(Scenery, FollowerWithoutTargetStaysPut) {
    SceneObject& follower = Object("Follower", {1, 2, 3});
    // With connectedBody unset the component has to leave the transform alone, not move towards
    // the origin or fail.
    follower.AddComponent<Follow>();
    StepFrames(3);
    EXPECT_EQ(follower.GetTransform().Position(), Vector3(1, 2, 3));
}

// A balloon's string runs from the knot to the hand, whatever the scale of what carries it (the grown
// runner at the finish carries the balloon five times larger).
TEST_F(Scenery, TetherStretchesTheLineFromKnotToHand) {
    for (const float carrierScale : {1.0f, 5.0f}) {
        SCOPED_TRACE(carrierScale);
        SceneObject& knot = Object("Knot", {0, 3, 0});
        SceneObject& hand = Object("Hand", {1, 1, 2});
        SceneObject& carrier = Object("Carrier", {5, 0, 0});
        // The carrier's scale and its offset of 5 along x would both distort a child placed in
        // local terms, so the line must be solved in world space.
        carrier.GetTransform().SetLocalScale(Vector3::One() * carrierScale);
        SceneObject& line = Scene().CreateObject("Line", &carrier.GetTransform());
        auto& tether = carrier.AddComponent<Tether>();
        tether.line = &line.GetTransform();
        tether.from = &knot.GetTransform();
        tether.to = &hand.GetTransform();

        StepFrames(1);
        // The span is (1, -2, 2), which has length 3. The line's world scale along y must
        // therefore be 1.5, which under a carrier scaled by 5 means a local scale of 0.3.
        const Vector3 span = Vector3(1, 1, 2) - Vector3(0, 3, 0);
        const engine::Transform& drawn = line.GetTransform();
        EXPECT_NEAR(Vector3::Distance(drawn.Position(), Vector3(0.5f, 2, 1)), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(drawn.Up(), span.Normalized()), 0, 1e-4f);
        // The line is two units long along its up axis at scale 1.
        EXPECT_NEAR(drawn.LossyScale().y * 2, span.Magnitude(), 1e-3f);
        engine::Destroy(knot);
        engine::Destroy(hand);
        engine::Destroy(carrier);
        StepFrames(1);
    }
}

TEST_F(Scenery, CameraWidensOnTallPhonesOnly) {
    struct Case {
        int width;
        int height;
        float fieldOfView;
    };
    // Height over width is about 2.17, 1.78 and 2.33. The first alone widens to 75; the last is
    // taller still and keeps 60, so a bare "taller than" test would not satisfy these cases.
    for (const Case& c : {Case{1125, 2436, 75}, Case{750, 1334, 60}, Case{1080, 2520, 60}}) {
        SCOPED_TRACE(c.height);
        // Set before the camera object exists, so CameraUnit sees this size from its first frame.
        engine::Platform::Current()->SetScreenSize(c.width, c.height);
        SceneObject& holder = Object("Camera", {0, 0, 0});
        auto& camera = holder.AddComponent<engine::Camera>();
        holder.AddComponent<CameraUnit>();
        StepFrames(1);
        EXPECT_EQ(camera.fieldOfView, c.fieldOfView);
        engine::Destroy(holder);
        StepFrames(1);
    }
}

}  // namespace
