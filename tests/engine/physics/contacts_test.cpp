/*
 * Brings box colliders together and apart and checks which trigger messages are delivered, to
 * whom, in what order and how often. Tests place a runner and props with recorders, advance the
 * physics and take the log; taking it empties it, so each comparison covers only what happened
 * since the last one. The runner's recorder is labelled "runner" but sits on the child named
 * Shape, so one touch reads "runner trigger Prop" followed by "Prop trigger Shape". Boxes are
 * mostly unit cubes, which overlap along an axis once their centres are less than 1 apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using ::testing::UnorderedElementsAre;
using Lines = std::vector<std::string>;

class Contacts : public physics_test::PhysicsFixture {
protected:
    // A kinematic runner whose trigger box sits on a child object, as on the game's character.
    SceneObject& Runner(Vector3 position) {
        SceneObject& runner = Object("Runner", position);
        AddBody(runner, true);
        // The position is given in world space even with a parent, so the shape coincides with the
        // runner and later follows it.
        SceneObject& shape = Object("Shape", position, &runner.GetTransform());
        AddBox(shape, {1, 1, 1}, true);
        // The recorder belongs on the object that holds the collider, not on the one with the
        // body.
        Record(shape, "runner");
        return runner;
    }

    // The name serves both as the object's name and as its recorder's label, so it can appear on
    // either side of a log line.
    SceneObject& Prop(const std::string& name, Vector3 position, bool trigger = true) {
        SceneObject& prop = Object(name, position);
        AddBox(prop, {1, 1, 1}, trigger);
        Record(prop, name);
        return prop;
    }
};

// Moving a track part each frame, as the game moves its track towards the runner.
class Slide : public engine::Behaviour {
protected:
    void Update() override { GetTransform().Translate({0, 0, -0.1f}); }
};

TEST_F(Contacts, TriggerBeginsOncePerTouchAndTellsBothSides) {
    SceneObject& runner = Runner({0, 0, -3});
    Prop("Prop", {0, 0, 0});
    // The body is found on the parent, which is what lets a collider on a child take part in
    // contacts.
    EXPECT_EQ(Scene().Find("Shape")->GetComponent<engine::BoxCollider>()->AttachedRigidbody(),
              runner.GetComponent<engine::Rigidbody>());
    const auto runTo = [&](float z) {
        runner.GetTransform().SetPosition({0, 0, z});
        StepPhysics();
        return TakeLog();
    };

    // Centres 0.5 apart overlap by half a unit. The next two positions stay within 1 of the prop,
    // even when the runner passes through to its far side, so nothing new begins.
    EXPECT_EQ(runTo(-0.5f), (Lines{"runner trigger Prop", "Prop trigger Shape"}));
    EXPECT_EQ(runTo(-0.2f), Lines{});  // still touching
    EXPECT_EQ(runTo(0.4f), Lines{});
    EXPECT_EQ(runTo(3.0f), Lines{});  // apart
    // The step at 3.0 ended the contact silently, so this overlap counts as a new touch.
    EXPECT_EQ(runTo(0.5f), (Lines{"runner trigger Prop", "Prop trigger Shape"}));
}

// Three overlapping pairs, far from one another: two triggers without a body, two solids without a
// body, and two colliders under the same body.
TEST_F(Contacts, NothingIsReportedWithoutARigidBodyOrWithinOneBody) {
    Prop("TriggerA", {0, 0, 0});
    Prop("TriggerB", {0.5f, 0, 0});
    Prop("SolidA", {10, 0, 0}, false);
    Prop("SolidB", {10.5f, 0, 0}, false);
    SceneObject& body = Object("Body", {20, 0, 0});
    AddBody(body, true);
    for (const float x : {20.0f, 20.5f}) {
        SceneObject& part = Object("Part", {x, 0, 0}, &body.GetTransform());
        AddBox(part, {1, 1, 1}, false);
        Record(part, "part");
    }
    StepPhysics(3);
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(Contacts, KinematicBodyMovedByCodeTouches) {
    SceneObject& placed = Runner({0, 0, -3});
    SceneObject& moved = Object("Mover", {5, 0, -3});
    auto& body = AddBody(moved, true);
    AddBox(moved, {1, 1, 1}, true);
    Record(moved, "mover");
    Prop("Near", {0, 0, 0});
    Prop("Far", {5, 0, 0});
    StepPhysics();

    // One body is placed through its transform and the other through MovePosition; both must end
    // 0.8 from their prop and touch it in the same step.
    placed.GetTransform().SetPosition({0, 0, -0.8f});
    body.MovePosition({5, 0, -0.8f});
    EXPECT_EQ(moved.GetTransform().Position().z, -3.0f);  // the move waits for the step
    StepPhysics();

    EXPECT_EQ(TakeLog(),
              (Lines{"runner trigger Near", "Near trigger Shape", "mover trigger Far", "Far trigger Mover"}));
    EXPECT_EQ(moved.GetTransform().Position().z, -0.8f);
}

TEST_F(Contacts, StaticCollidersThatMoveOrGrowAreSeen) {
    Runner({0, 0, 0});
    SceneObject& track = Object("Track", {0, 0, 0});
    SceneObject& coming = Object("Coming", {0, 0, 2}, &track.GetTransform());
    AddBox(coming, {1, 1, 1}, true);
    Record(coming, "coming");
    track.AddComponent<Slide>();
    auto& growing = *Prop("Growing", {3, 0, 0}).GetComponent<engine::BoxCollider>();
    StepPhysics(3);
    EXPECT_EQ(TakeLog(), Lines{});

    // At 0.1 per frame the track slides 1.2 units, which brings Coming from z = 2 to 0.8, inside
    // the touching distance of 1.
    StepFrames(12);  // the track has slid by more than a unit
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Coming", "coming trigger Shape"}));

    growing.size = {6, 1, 1};
    // Refresh comes after the write to size so that the step uses the new extents: 6 wide around x
    // = 3 the box spans 0 to 6 and reaches into the runner, which ends at 0.5.
    growing.Refresh();
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Growing", "Growing trigger Shape"}));
}

TEST_F(Contacts, RotatedBoxesTouchByTheirTurnedFaces) {
    // Unit boxes around a unit runner. A corner turned towards the runner reaches out to 0.71; a box
    // turned about the line to the runner does not reach further; a diagonal neighbour turned square to
    // the runner stays apart although its axis-aligned bounds overlap the runner's.
    struct Case {
        std::string name;
        Vector3 position;
        Vector3 degrees;
    };
    // The runner's face is at 0.5. Square and TurnedAlong reach in to 1.2 - 0.5 = 0.7 and miss,
    // while CornerTowards reaches 1.2 - 0.707 = 0.493 and just touches. Diagonal is 1.414 away,
    // more than the runner's corner at 0.707 plus its own half width of 0.5, although its bounds
    // begin at 1 - 0.707 = 0.293.
    const std::vector<Case> cases{
        {"Square", {1.2f, 0, 0}, {0, 0, 0}},
        {"CornerTowards", {0, 0, 1.2f}, {0, 45, 0}},
        {"TurnedAlong", {0, 0, -1.2f}, {0, 0, 45}},
        {"Diagonal", {1, 0, 1}, {0, 45, 0}},
    };
    Runner({0, 0, 0});
    for (const Case& c : cases) {
        Prop(c.name, c.position).GetTransform().SetRotation(engine::Quaternion::Euler(c.degrees));
    }
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger CornerTowards", "CornerTowards trigger Shape"}));
}

TEST_F(Contacts, HandlerDestroyingTheOtherSideMidDeliverySkipsOnlyWhatDied) {
    Runner({0, 0, 0});
    SceneObject& shape = *Scene().Find("Shape");
    auto& destroyer = *shape.GetComponent<physics_test::ContactRecorder>();
    // A second recorder on the same object, called after the destroyer, shows whether delivery
    // goes on once the other side has died.
    Record(shape, "second");
    SceneObject& doomed = Prop("Doomed", {0, 0, 0.5f});
    Prop("Other", {0, 0, -0.5f});
    destroyer.onTrigger = [&](engine::Collider& other) {
        if (&other.Object() == &doomed) {
            // Destruction has to be immediate: the object must vanish while messages about it are
            // still pending.
            Scene().DestroyImmediate(doomed);
        }
    };
    StepPhysics();
    // Which pair comes first is up to the broad phase; either way nothing reaches the destroyed side.
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("runner trigger Doomed", "runner trigger Other",
                                                "second trigger Other", "Other trigger Shape"));
    // Shape and Other remain.
    EXPECT_EQ(world.ColliderCount(), 2);
}

TEST_F(Contacts, HandlerDeactivatingItsObjectStopsFurtherCallsThere) {
    Runner({0, 0, 0});
    SceneObject& prop = Prop("Prop", {0, 0, 0.5f});
    // The recorder logs before it runs its callback, so the prop's own line still appears, but the
    // "after" recorder on the now inactive object is not called.
    prop.GetComponent<physics_test::ContactRecorder>()->onTrigger = [&](engine::Collider&) {
        prop.SetActive(false);
    };
    Record(prop, "after");
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));
    // Deactivating the prop took its box out of the world at once, leaving the runner's shape.
    EXPECT_EQ(world.ColliderCount(), 1);
}

TEST_F(Contacts, FailingHandlerIsLoggedAndTheOthersStillHear) {
    Runner({0, 0, 0});
    SceneObject& prop = Prop("Prop", {0, 0, 0.5f});
    // The exception is caught for each handler separately, so it neither leaves the step nor keeps
    // the "after" recorder on the same object from being called.
    prop.GetComponent<physics_test::ContactRecorder>()->onTrigger = [](engine::Collider&) {
        throw std::runtime_error("boom");
    };
    Record(prop, "after");
    // The capture has to exist before the step, since the failure is logged during delivery.
    const engine::LogCapture capture;
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape", "after trigger Shape"}));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "OnTriggerEnter of Prop failed: boom");
}

TEST_F(Contacts, DisabledColliderIsIgnoredUntilEnabled) {
    Runner({0, 0, 0});
    auto& box = *Prop("Prop", {0, 0, 0.5f}).GetComponent<engine::BoxCollider>();
    box.SetEnabled(false);
    StepPhysics(2);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(world.ColliderCount(), 1);

    // The boxes have overlapped all along; enabling one is enough to begin a touch, without
    // movement.
    box.SetEnabled(true);
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));
}

TEST_F(Contacts, DeactivatedObjectLeavesTheWorldAndTouchesAnewWhenBack) {
    Runner({0, 0, 0});
    SceneObject& prop = Prop("Prop", {0, 0, 0.5f});
    StepPhysics();
    // Discards the first touch, so that the final check sees only the one made after the return.
    TakeLog();

    prop.SetActive(false);
    EXPECT_EQ(world.ColliderCount(), 1);
    // Steps taken while the prop is away must not report anything either, as the log is not read
    // until the end.
    StepPhysics(2);
    prop.SetActive(true);
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));
}

TEST_F(Contacts, BodyLeavingAndComingBackWhileOverlappingTouchesAnew) {
    SceneObject& runner = Runner({0, 0, 0});
    Prop("Prop", {0, 0, 0.5f});
    Prop("Elsewhere", {5, 0, 0});
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));

    // Deactivating the parent takes the child's collider along, and the contact is forgotten
    // although neither box has moved.
    runner.SetActive(false);
    StepPhysics(2);
    runner.SetActive(true);
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));

    // Without its body the shape is one more static collider: it neither touches nor is remembered.
    engine::Destroy(*runner.GetComponent<engine::Rigidbody>());
    StepPhysics(2);
    EXPECT_EQ(TakeLog(), Lines{});
    AddBody(runner, true);
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));

    // A body joining elsewhere changes nothing here.
    AddBody(*Scene().Find("Elsewhere"), true);
    StepPhysics();
    // Giving a distant object a body must not make the existing contact between runner and prop
    // begin again.
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(Contacts, ColliderHandedToTheBodyAboveKeepsItsContact) {
    SceneObject& outer = Object("Outer", {0, 0, 0});
    AddBody(outer, true);
    SceneObject& inner = Runner({0, 0, 0});
    // With two bodies above it the shape belongs to the nearer one, inner, until that is destroyed
    // and outer takes over.
    inner.GetTransform().SetParent(&outer.GetTransform());
    SceneObject& prop = Prop("Prop", {0, 0, 0.5f});
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));

    engine::Destroy(*inner.GetComponent<engine::Rigidbody>());
    StepPhysics(2);
    EXPECT_EQ(TakeLog(), Lines{});  // still touching, now as part of the outer body

    // Nothing of the body moves: only its colliders' being looked at shows the new contact.
    prop.GetTransform().SetPosition({0, 0, 5});
    // This step lets the contact end; without it the prop would be back in place before the
    // physics noticed, and no new touch would be logged.
    StepPhysics();
    prop.GetTransform().SetPosition({0, 0, 0.5f});
    StepPhysics();
    EXPECT_EQ(TakeLog(), (Lines{"runner trigger Prop", "Prop trigger Shape"}));
}

}  // namespace
