#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/collider_frame.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using Lines = std::vector<std::string>;

// Props on a track that is a collider frame, as the game's sliding track carries them, met by a
// kinematic runner standing still.
class ColliderFrames : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        track = &Object("Track", {0, 0, 0});
        track->AddComponent<engine::ColliderFrame>();
        row = &Object("Row", {0, 0, 10}, &track->GetTransform());
        prop = &Object("Prop", {0, 0, 10}, &row->GetTransform());
        AddBox(*prop, {1, 1, 1}, true);
        runner = &Object("Runner", {0, 0, 0});
        AddBody(*runner, true);
        AddBox(*runner, {0.2f, 1, 1}, true);  // narrow: the rays below pass it by
        Record(*runner, "runner");
        StepPhysics();
    }

    bool RayHitsAt(float z) {
        engine::RaycastHit hit;
        return world.Raycast({0.4f, 5, z}, {0, -1, 0}, 10, hit) &&
               hit.collider.Get() == prop->GetComponent<engine::Collider>();
    }

    SceneObject* track = nullptr;
    SceneObject* row = nullptr;
    SceneObject* prop = nullptr;
    SceneObject* runner = nullptr;
};

TEST_F(ColliderFrames, PropsFiledInTheFrameAreMetWhereTheFrameCarriesThem) {
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(RayHitsAt(10));
    // The track slides the prop onto the runner in steps, none of which files the prop again.
    for (int step = 0; step < 10; ++step) {
        track->GetTransform().SetPosition({0, 0, -static_cast<float>(step + 1)});
        StepPhysics();
    }
    EXPECT_EQ(TakeLog(), Lines{"runner trigger Prop"});
    EXPECT_TRUE(RayHitsAt(0));
    EXPECT_FALSE(RayHitsAt(10));
    EXPECT_EQ(world.OverlapBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}).size(), 2u);
}

TEST_F(ColliderFrames, MovesAgainstTheFrameAreSeenAtAnyDepthAndAfterTheFrameGoes) {
    // The prop's own move, then its parent's, each against the frame.
    prop->GetTransform().SetLocalPosition({0, 0, -5});
    StepPhysics();
    EXPECT_TRUE(RayHitsAt(5));
    row->GetTransform().SetLocalPosition({0, 0, 5});
    StepPhysics();
    EXPECT_EQ(TakeLog(), Lines{"runner trigger Prop"});
    EXPECT_TRUE(RayHitsAt(0));

    // Taken off the track: filed in the world again, where it stands.
    prop->GetTransform().SetParent(nullptr);
    track->GetTransform().SetPosition({0, 0, 20});
    EXPECT_TRUE(RayHitsAt(0));
    prop->GetTransform().SetParent(&track->GetTransform());
    track->GetComponent<engine::ColliderFrame>()->SetEnabled(false);
    track->GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(RayHitsAt(-20));
}

}  // namespace
