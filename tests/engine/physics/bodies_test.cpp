/*
 * Drops, pushes and carries rigid bodies, then checks where they end up, how fast they move and
 * which collisions get logged. A test builds objects through the fixture, advances them by whole
 * frames or single physics steps, and reads back transforms, velocities or recorder entries.
 * Recorders write to one shared log, where a line pairs the label given to Record with the name of
 * the object that was hit. Ground supplies the static floor for the tests that need something to
 * land on.
 */
#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::ForceMode;
using engine::SceneObject;
using engine::Vector3;

class Bodies : public physics_test::PhysicsFixture {
protected:
    // A static floor whose top is at y = 0.
    SceneObject& Ground() {
        SceneObject& ground = Object("Ground", {0, -0.5f, 0});
        AddBox(ground, {10, 1, 10}, false);
        // The label is lower case and the object's name is not, so a log line shows which side
        // spoke: "ground collision Faller" comes from the floor.
        Record(ground, "ground");
        return ground;
    }
};

TEST_F(Bodies, FallingBodyComesToRestOnABoxWithOneCollision) {
    struct Case {
        const char* shape;
        float restHeight;  // of the object's origin above the floor
    };
    for (const Case& c : {Case{"sphere", 0.5f}, Case{"box", 0.5f}, Case{"capsule", 1.0f}}) {
        SCOPED_TRACE(c.shape);
        // The log outlives a case, and the exact comparison below would fail on entries left by
        // the previous shape.
        log.clear();
        Ground();
        SceneObject& faller = Object("Faller", {0, 3, 0});
        const std::string shape = c.shape;
        if (shape == "sphere") {
            faller.AddComponent<engine::SphereCollider>();
        } else if (shape == "box") {
            AddBox(faller, {1, 1, 1}, false);
        } else {
            faller.AddComponent<engine::CapsuleCollider>();
        }
        auto& body = AddBody(faller, false);
        Record(faller, "faller");

        StepFrames(120);
        EXPECT_NEAR(faller.GetTransform().Position().y, c.restHeight, 0.01f);
        EXPECT_NEAR(body.velocity.Magnitude(), 0.0f, 1e-4f);
        // Two lines after 120 frames mean that resting contact is not reported again; the falling
        // body's side is told first.
        EXPECT_EQ(log, (std::vector<std::string>{"faller collision Ground", "ground collision Faller"}));

        engine::Destroy(faller);
        // The next case creates its own Ground and Faller, so both must be gone: Find goes by
        // name, and a leftover would join in the contacts.
        engine::Destroy(*Scene().Find("Ground"));
        StepFrames(1);
    }
}

TEST_F(Bodies, CollisionRecordDescribesTheOtherSide) {
    SceneObject& ground = Ground();
    SceneObject& ball = Object("Ball", {0, 2, 0});
    ball.AddComponent<engine::SphereCollider>();
    auto& body = AddBody(ball, false);
    auto& ballSide = Record(ball, "ball");
    StepFrames(90);

    const auto& groundSide = *ground.GetComponent<physics_test::ContactRecorder>();
    // ASSERT rather than EXPECT, because indexing an empty list below would be undefined.
    ASSERT_EQ(ballSide.collisions.size(), 1u);
    ASSERT_EQ(groundSide.collisions.size(), 1u);
    const engine::Collision& seenByBall = ballSide.collisions[0];
    const engine::Collision& seenByGround = groundSide.collisions[0];

    EXPECT_EQ(seenByBall.collider, ground.GetComponent<engine::BoxCollider>());
    // The floor has a collider but no rigid body, so the ball's record carries none.
    EXPECT_FALSE(seenByBall.rigidbody);
    EXPECT_EQ(seenByGround.rigidbody, &body);
    EXPECT_NEAR(seenByBall.point.y, 0.0f, 0.05f);
    EXPECT_EQ(seenByGround.point, seenByBall.point);
    // A normal points towards the side that receives the record: up for the ball, down for the
    // ground.
    EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(seenByGround.normal.y, -1.0f, 1e-4f);
    // Falling 1.5 units gives about 5.4 units per second at impact.
    EXPECT_GT(seenByBall.relativeVelocity.y, 5.0f);
    // Relative velocity is the other side's minus one's own, so the falling ball sees 0 - (-5.4),
    // a positive value, and the ground sees its negation.
    EXPECT_EQ(seenByGround.relativeVelocity, -seenByBall.relativeVelocity);
}

TEST_F(Bodies, GravityAndForcesChangeVelocityByMode) {
    struct Case {
        ForceMode mode;
        float afterOneStep;  // of a mass of 2 pushed with 10 for one step of 0.02 s
    };
    // Force gives 10 / 2 * 0.02 = 0.1 and Acceleration leaves out the mass: 10 * 0.02 = 0.2.
    // Impulse leaves out the time: 10 / 2 = 5, and VelocityChange leaves out both.
    for (const Case& c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                          Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SceneObject& object = Object("Pushed", {0, 0, 0});
        auto& body = AddBody(object, false);
        body.useGravity = false;
        body.mass = 2;
        body.AddForce({10, 0, 0}, c.mode);
        StepPhysics();
        EXPECT_NEAR(body.velocity.x, c.afterOneStep, 1e-5f);
        StepPhysics();  // a force lasts one step
        EXPECT_NEAR(body.velocity.x, c.afterOneStep, 1e-5f);
        engine::Destroy(object);
    }

    SceneObject& falling = Object("Falling", {0, 10, 0});
    auto& body = AddBody(falling, false);
    // Fifty steps of 0.02 s make one second, so the speed equals g.
    StepPhysics(50);
    EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
    // Each step adds g dt to the velocity, then moves by it: 9.81 * 0.02^2 * (1 + ... + 50).
    EXPECT_NEAR(falling.GetTransform().Position().y, 10.0f - 5.003f, 1e-3f);
}

TEST_F(Bodies, KinematicBodyStaysWhereCodePutsItAndPushesSimulatedOnes) {
    Ground();
    // Half a unit high and centred at 0.25, the platform stands exactly on the floor with its top
    // at 0.5, so the crate settles at 0.5 + 0.5 = 1.
    SceneObject& platform = Object("Platform", {0, 0.25f, 0});
    AddBox(platform, {2, 0.5f, 2}, false);
    auto& lift = AddBody(platform, true);
    SceneObject& crate = Object("Crate", {0, 1.5f, 0});
    AddBox(crate, {1, 1, 1}, false);
    AddBody(crate, false);
    StepFrames(60);
    EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.01f);

    for (int i = 1; i <= 20; ++i) {
        // Each step lifts the target by 0.05, one unit in all, which takes the platform from 0.25
        // to 1.25 and the crate from 1 to 2.
        lift.MovePosition({0, 0.25f + 0.05f * static_cast<float>(i), 0});
        StepPhysics();
    }
    EXPECT_NEAR(platform.GetTransform().Position().y, 1.25f,
                1e-5f);  // neither falling nor pushed out of the floor
    EXPECT_NEAR(crate.GetTransform().Position().y, 2.0f, 0.01f);
    // Only the ground has a recorder, so the crate landing on the platform leaves no line.
    EXPECT_EQ(log, (std::vector<std::string>{"ground collision Platform"}));
}

}  // namespace
