/*
 * Drives a scan checker frame by frame and checks how its progress grows, empties and completes,
 * then tries the argument events on a collider's object. The fixture wires the viewer, scan
 * centre, fill image and completion callbacks to the checker, and the tests place targets on its
 * line of sight. Two seconds are 120 frames here, and the frame that first hits a collider just
 * starts tracking it, so a full scan takes 121 frames.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "src/tools/receive_args_events.h"
#include "src/tools/x_ray_scan_checker.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Vector3;

// A viewer at z = -10 looking through a scan centre at the origin towards +z.
class Scan : public test_support::AppFixture {
protected:
    Scan() {
        engine::SceneObject& holder = Scene().CreateObject("Scanner");
        checker = &holder.AddComponent<XRayScanChecker>();
        checker->_cameraTrans = &Scene().CreateObject("Viewer").GetTransform();
        checker->_cameraTrans->SetPosition({0, 0, -10});
        checker->boxCastCenter = &Scene().CreateObject("Centre").GetTransform();
        checker->boxCastHalfWidth = 0.5f;
        fill = &Scene().CreateObject("Fill").AddComponent<engine::Image>();
        checker->progressImg = fill;
        checker->onScanComplete.Add([this] { ++completions; });
        checker->onScanCompleteWithCollider.Add(
            [this](engine::Collider& collider) { scanned.push_back(&collider); });
    }

    engine::BoxCollider& Target(const char* name, Vector3 position) {
        engine::SceneObject& object = Scene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<engine::BoxCollider>();
    }

    XRayScanChecker* checker = nullptr;
    engine::Image* fill = nullptr;
    int completions = 0;
    std::vector<engine::Collider*> scanned;
};

TEST_F(Scan, ProgressFillsWhileTheSameColliderIsHitAndEmptiesOnAMiss) {
    engine::BoxCollider& box = Target("Box", {0, 0, 5});
    StepFrames(1);  // the first hit is tracked, not yet counted
    EXPECT_EQ(checker->_hitCollider.Get(), &box);
    EXPECT_EQ(checker->_progress, 0.0f);

    // Each further frame adds 1/120, so 90 of them make 0.75.
    StepFrames(90);
    EXPECT_NEAR(checker->_progress, 0.75f, 1e-4f);
    EXPECT_NEAR(fill->FillAmount(), 0.75f, 1e-4f);

    box.GetTransform().SetPosition({0, 50, 5});
    StepFrames(1);
    EXPECT_EQ(checker->_progress, 0.0f);
    EXPECT_EQ(fill->FillAmount(), 0.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(Scan, AnotherColliderEmptiesTheProgressAndIsTrackedInstead) {
    engine::BoxCollider& near = Target("Near", {0, 0, 5});
    // One tracking frame and 30 counted ones give 0.25.
    StepFrames(31);
    EXPECT_GT(checker->_progress, 0.2f);

    engine::BoxCollider& other = Target("Other", {0, 0, 3});
    near.SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(checker->_progress, 0.0f);
    EXPECT_EQ(checker->_hitCollider.Get(), &other);

    // A collider outside the scan's layers is not seen at all.
    other.layer = 3;
    // Clears bit 3, the collider's layer. Had it still been seen, a second hit on the tracked
    // collider would have raised the progress to 1/120. A miss empties the progress but leaves the
    // last collider tracked.
    checker->castLayerMask = ~(1u << 3);
    StepFrames(1);
    EXPECT_EQ(checker->_hitCollider.Get(), &other);
    EXPECT_EQ(checker->_progress, 0.0f);
}

TEST_F(Scan, TwoSecondsOfHitsCompleteTheScanOnce) {
    engine::BoxCollider& box = Target("Box", {0, 0, 5});
    StepFrames(1);
    // With the frame above this makes 119/120 of the progress; the next frame completes the scan
    // and disables the collider.
    StepFrames(119);
    EXPECT_EQ(completions, 0);
    StepFrames(1);
    EXPECT_FALSE(box.IsEnabled());
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0], &box);
    EXPECT_EQ(fill->FillAmount(), 1.0f);

    // The disabled collider is no longer hit: the next frame empties the progress.
    StepFrames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(checker->_progress, 0.0f);
}

TEST_F(Scan, ArgumentEventsWorkOnTheScannedObject) {
    ReceiveArgsEvents& events = Scene().CreateObject("Events").AddComponent<ReceiveArgsEvents>();
    engine::BoxCollider& box = Target("Box", {0, 0, 5});
    engine::SceneObject& object = box.Object();
    App().GetPhysics().SetGravity({0, 0, 0});

    events._AddRandomForce(object);  // no body yet: nothing
    events._AddRigidBodyToGameObject(object);
    // The second call must not add another body.
    events._AddRigidBodyToGameObject(object);
    EXPECT_EQ(object.GetComponents<engine::Rigidbody>().size(), 1u);
    events._AddRandomForce(object);
    events._DisableCollider(object);
    EXPECT_FALSE(box.IsEnabled());

    const float fixedTime = Clock().FixedTime();
    // Frames and fixed steps need not coincide, so this runs until the fixed time first moves.
    // Gravity is off, which leaves a speed of 50 / 1 * step: a step of 0.02 s would give 1.
    while (Clock().FixedTime() == fixedTime) {
        StepFrames(1);
    }
    // A force of 50 for one fixed step on a body of mass 1, in the x-y plane.
    const Vector3 velocity = object.GetComponent<engine::Rigidbody>()->velocity;
    EXPECT_NEAR(velocity.Magnitude(), 50.0f * Clock().FixedDeltaTime(), 1e-3f);
    EXPECT_EQ(velocity.z, 0.0f);
}

}  // namespace
