/*
 * Checks how engine::PoseRig turns the Animator's state and clock into joint positions and
 * rotations. The fixture builds a small figure from scene objects, names its joints to the rig and
 * lets StepFrames, at 60 frames a second, move it. Expected values come from world positions or
 * from HumanoidPoseOf, which gives the pose of a state at a given time. The later tests cover
 * joints that are missing or destroyed and a state that has no pose.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_pose.h"
#include "engine/anim/pose_rig.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::HumanoidJoint;
using engine::Quaternion;
using engine::Vector3;

// A humanoid facing +z: limbs hang from shoulder and hip joints, the torso from the pelvis.
class PoseRigTest : public test_support::AppFixture {
protected:
    // Members are initialised in the order they are declared, so `model` must stay ahead of
    // `animator` and `rig`, which are components added to it.
    PoseRigTest()
        : model(Scene().CreateObject("Model")),
          animator(model.AddComponent<engine::Animator>()),
          rig(model.AddComponent<engine::PoseRig>()) {
        for (const char* state : {"Idle", "Walk", "Dispirited", "Celebrate1", "Celebrate2", "Victory"}) {
            animator.AddState(state);
        }
        // Positions are relative to the parent. Each arm or leg sits below its joint, so turning
        // the joint swings it, and its world position shows the turn.
        engine::Transform& pelvis = Add("Pelvis", model.GetTransform(), {0, 0.8f, 0});
        engine::Transform& spine = Add("Spine", pelvis, {});
        Add("Neck", spine, {0, 0.7f, 0});
        // The inner call makes the joint and returns its transform, which becomes the parent of
        // the limb.
        Add("ArmLeft", Add("ShoulderLeft", spine, {-0.34f, 0.6f, 0}), {0, -0.3f, 0});
        Add("ArmRight", Add("ShoulderRight", spine, {0.34f, 0.6f, 0}), {0, -0.3f, 0});
        Add("LegLeft", Add("HipLeft", pelvis, {-0.13f, 0, 0}), {0, -0.4f, 0});
        Add("LegRight", Add("HipRight", pelvis, {0.13f, 0, 0}), {0, -0.4f, 0});

        // Paths start below the model and must match the object names given above, one name for
        // each level of the hierarchy.
        rig.pelvis = "Pelvis";
        rig.spine = "Pelvis/Spine";
        rig.neck = "Pelvis/Spine/Neck";
        rig.shoulderLeft = "Pelvis/Spine/ShoulderLeft";
        rig.shoulderRight = "Pelvis/Spine/ShoulderRight";
        rig.hipLeft = "Pelvis/HipLeft";
        rig.hipRight = "Pelvis/HipRight";
    }

    engine::Transform& Add(const char* name, engine::Transform& parent, Vector3 position) {
        engine::Transform& made = Scene().CreateObject(name, &parent).GetTransform();
        made.SetLocalPosition(position);
        return made;
    }

    // Find gives null for a path that does not exist, and this dereferences it, so use it only for
    // parts known to be there.
    engine::Transform& Part(const char* path) { return *model.GetTransform().Find(path); }

    engine::SceneObject& model;
    engine::Animator& animator;
    engine::PoseRig& rig;
};

TEST_F(PoseRigTest, WalkSwingsEachArmWithTheOppositeLeg) {
    // The order matters: the first two move together and the last two against them, which the
    // index test i < 2 below relies on.
    const char* const parts[] = {"Pelvis/Spine/ShoulderLeft/ArmLeft", "Pelvis/HipRight/LegRight",
                                 "Pelvis/Spine/ShoulderRight/ArmRight", "Pelvis/HipLeft/LegLeft"};
    float rest[4];
    for (int i = 0; i < 4; ++i) {
        // World positions taken before Walk starts, so that the swing is measured from rest.
        rest[i] = Part(parts[i]).Position().z;
    }
    ASSERT_TRUE(animator.Play("Walk"));
    // A quarter of the way through the cycle the left arm and right leg are forward, the other two
    // back; three quarters of the way through it is the other way round.
    for (const float leftArmForward : {1.0f, -1.0f}) {
        // 15 frames reach a quarter of the one-second cycle; 30 more make 45, three quarters.
        StepFrames(leftArmForward > 0 ? 15 : 30);
        for (int i = 0; i < 4; ++i) {
            const float together = i < 2 ? 1.0f : -1.0f;
            // The signs make the product positive for a part that is where it should be. At three
            // quarters the right arm should be forward: a positive distance times -1 times -1.
            EXPECT_GT((Part(parts[i]).Position().z - rest[i]) * leftArmForward * together, 0.1f)
                << parts[i] << " at " << animator.NormalizedTime();
        }
    }
}

TEST_F(PoseRigTest, DuringACrossFadeEveryJointLiesBetweenThePosesByTheBlendWeight) {
    // These rest positions repeat the ones in the constructor, because a pose holds only a shift
    // that is added to them.
    const struct {
        HumanoidJoint joint;
        const char* path;
        Vector3 rest;
    } joints[] = {
        {HumanoidJoint::Pelvis, "Pelvis", {0, 0.8f, 0}},
        {HumanoidJoint::Spine, "Pelvis/Spine", {}},
        {HumanoidJoint::Neck, "Pelvis/Spine/Neck", {0, 0.7f, 0}},
        {HumanoidJoint::ShoulderLeft, "Pelvis/Spine/ShoulderLeft", {-0.34f, 0.6f, 0}},
        {HumanoidJoint::ShoulderRight, "Pelvis/Spine/ShoulderRight", {0.34f, 0.6f, 0}},
        {HumanoidJoint::HipLeft, "Pelvis/HipLeft", {-0.13f, 0, 0}},
        {HumanoidJoint::HipRight, "Pelvis/HipRight", {0.13f, 0, 0}},
    };
    animator.Play("Idle");
    // Lets Idle's clock run ahead, so the two states are at different times during the fade: at
    // the first check Idle is at 23 frames and Walk at 3. Using one clock for both poses would
    // then give the wrong mixture.
    StepFrames(20);
    ASSERT_TRUE(animator.CrossFade("Walk", 0.2f));
    for (const float weight : {0.25f, 0.5f}) {
        // Three of the fade's 12 frames give a weight of 0.25, and three more give 0.5.
        StepFrames(3);
        ASSERT_NEAR(animator.BlendWeight(), weight, 1e-4f);
        const engine::HumanoidPose idle = engine::HumanoidPoseOf("Idle", animator.NormalizedTime());
        const engine::HumanoidPose walk = engine::HumanoidPoseOf("Walk", animator.TargetNormalizedTime());
        for (const auto& j : joints) {
            SCOPED_TRACE(j.path + std::string(" at ") + std::to_string(weight));
            const engine::Transform& joint = Part(j.path);
            // The angle between the two poses is shared out by the weight. If they are 20 degrees
            // apart, a weight of 0.25 puts the joint 5 degrees from Idle and 15 from Walk;
            // checking both distances keeps it on the arc between them.
            const float apart = Quaternion::Angle(idle[j.joint].turn, walk[j.joint].turn);
            EXPECT_NEAR(Quaternion::Angle(joint.LocalRotation(), idle[j.joint].turn), apart * weight, 0.05f);
            EXPECT_NEAR(Quaternion::Angle(joint.LocalRotation(), walk[j.joint].turn), apart * (1 - weight),
                        0.05f);
            // The rest position stays fixed and only the shifts are blended.
            const Vector3 between = j.rest + Vector3::Lerp(idle[j.joint].shift, walk[j.joint].shift, weight);
            EXPECT_NEAR(Vector3::Distance(joint.LocalPosition(), between), 0, 1e-5f);
        }
        // The poses differ most at the shoulders: the checks above are not met by standing still.
        EXPECT_GT(
            Quaternion::Angle(idle[HumanoidJoint::ShoulderLeft].turn, walk[HumanoidJoint::ShoulderLeft].turn),
            5);
    }
}

TEST_F(PoseRigTest, MissingJointsAreReportedAndTheOthersStillMove) {
    engine::LogCapture log;
    // The figure has a Neck but no Head, so this one joint cannot be found while the other paths
    // remain right.
    rig.neck = "Pelvis/Spine/Head";
    animator.Play("Walk");
    StepFrames(15);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PoseRig Model has no joint Pelvis/Spine/Head"));
    // A quarter into the walk the hip has to be well away from its rest rotation, so a rig that
    // gave up after the missing neck would fail here.
    EXPECT_GT(Quaternion::Angle(Part("Pelvis/HipLeft").LocalRotation(), Quaternion::Identity()), 10);

    // Removed after the rig has already been moving it, so the next frames must do without a joint
    // that was there before.
    engine::Destroy(Part("Pelvis/HipLeft").Object());
    // Brings the walk from one quarter to three quarters, where the hips are swung out again, the
    // other way.
    StepFrames(30);
    EXPECT_EQ(model.GetTransform().Find("Pelvis/HipLeft"), nullptr);
    EXPECT_GT(Quaternion::Angle(Part("Pelvis/HipRight").LocalRotation(), Quaternion::Identity()), 10);
}

TEST_F(PoseRigTest, AStateWithoutAPoseStandsAtRest) {
    // Jump is a valid state for the animator, but there is no humanoid pose for it.
    ASSERT_TRUE(animator.AddState("Jump"));
    animator.Play("Walk");
    // Walk first moves the joints away from rest; otherwise standing at rest afterwards would
    // prove nothing.
    StepFrames(15);
    animator.Play("Jump");
    // One frame is enough, since Play switches without a fade. The joints must be set back to rest
    // rather than left as the walk had them.
    StepFrames(1);
    EXPECT_EQ(Part("Pelvis").LocalPosition(), (Vector3{0, 0.8f, 0}));
    for (const char* joint : {"Pelvis", "Pelvis/Spine/ShoulderLeft", "Pelvis/HipRight"}) {
        EXPECT_NEAR(Quaternion::Angle(Part(joint).LocalRotation(), Quaternion::Identity()), 0, 1e-3f)
            << joint;
    }
}

}  // namespace
