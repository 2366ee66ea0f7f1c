/*
 * Asks the physics world what rays, swept boxes and resting boxes meet, and compares names,
 * distances and order with values worked out by hand. Most tests place still colliders and query
 * at once, without stepping, so the answers have to come from the transforms as they stand.
 * Triggers count as hits like solid colliders. The shared row of shapes is built by Line(), which
 * a test calls before its first query.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

class Queries : public physics_test::PhysicsFixture {
protected:
    // Down the z axis: a sphere at 3, a box at 6, a capsule at 9 (all 0.5 thick), and a box off to the side.
    void Line() {
        // The sphere and the capsule keep their default sizes, and the distances expected below
        // rest on both being 0.5 thick to each side of the axis.
        Object("Sphere", {0, 0, 3}).AddComponent<engine::SphereCollider>();
        AddBox(Object("Box", {0, 0, 6}), {1, 1, 1}, true);
        Object("Capsule", {0, 0, 9}).AddComponent<engine::CapsuleCollider>();
        AddBox(Object("Aside", {3, 0, 6}), {1, 1, 1}, false);
    }

    static std::string NameOf(const engine::RaycastHit& hit) { return hit.collider->Object().Name(); }
};

TEST_F(Queries, RaycastFindsTheNearestColliderAhead) {
    Line();
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        const char* hitName;  // null: nothing
        float distance = 0;
    };
    const float unlimited = engine::PhysicsWorld::kUnlimited;
    // The distances run to the near surface: from z = 6 the capsule at 9 starts at 8.5, so 2.5
    // away, and the box around the origin is not reported. Going back from 6.6 the box face at 6.5
    // is 0.1 away. The first direction has length 2 yet gives 2.5, so distance is in world units,
    // not in multiples of the direction.
    for (const Case& c : {
             Case{"nearest first", {0, 0, 0}, {0, 0, 2}, unlimited, "Sphere", 2.5f},
             Case{"too short", {0, 0, 0}, {0, 0, 1}, 2.0f, nullptr},
             Case{"starting inside the box", {0, 0, 6}, {0, 0, 1}, 100.0f, "Capsule", 2.5f},
             Case{"backwards", {0, 0, 6.6f}, {0, 0, -1}, 100.0f, "Box", 0.1f},
             Case{"across", {-5, 0, 6}, {1, 0, 0}, 100.0f, "Box", 4.5f},
             Case{"zero direction", {0, 0, 0}, {0, 0, 0}, 100.0f, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        engine::RaycastHit hit;
        ASSERT_EQ(world.Raycast(c.origin, c.direction, c.maxDistance, hit), c.hitName != nullptr);
        if (c.hitName) {
            EXPECT_EQ(NameOf(hit), c.hitName);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            // Each ray here strikes a surface head on, so the normal points straight back along
            // it.
            EXPECT_NEAR(Vector3::Dot(hit.normal, c.direction.Normalized()), -1.0f, 1e-3f);
        }
    }
}

TEST_F(Queries, BoxCastListsHitsNearestFirst) {
    Line();
    // This box spans z 0 to 1 and already overlaps the cast box at its start. A box cast lists
    // such a collider at distance 0, where a ray leaves out the box it starts in.
    AddBox(Object("AtStart", {0, 0, 0.5f}), {1, 1, 1}, false);
    const auto cast = [&](float maxDistance) {
        std::vector<std::pair<std::string, float>> found;
        for (const engine::RaycastHit& hit : world.BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f},
                                                           Quaternion::Identity(), {0, 0, 1}, maxDistance)) {
            found.emplace_back(NameOf(hit), hit.distance);
        }
        return found;
    };

    const auto all = cast(20);
    // The loop below indexes by the expected list, so a shorter result has to stop the test here.
    ASSERT_EQ(all.size(), 4u);
    const std::vector<std::pair<std::string, float>> expected{
        {"AtStart", 0.0f}, {"Sphere", 2.25f}, {"Box", 5.25f}, {"Capsule", 8.25f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(all[i].first, expected[i].first);
        EXPECT_NEAR(all[i].second, expected[i].second, 1e-3f);
    }
    // A reach of 4 takes in the hits at 0 and 2.25 but not the one at 5.25.
    EXPECT_EQ(cast(4).size(), 2u);

    // Turned by 45 degrees, a box beside the line sweeps wide enough to catch the box aside.
    const auto sweptBeside = [&](Quaternion orientation) {
        std::vector<std::string> found;
        for (const engine::RaycastHit& hit :
             world.BoxCast({1.9f, 0, 0}, {0.5f, 0.5f, 0.5f}, orientation, {0, 0, 1})) {
            found.push_back(NameOf(hit));
        }
        return found;
    };
    EXPECT_EQ(sweptBeside(Quaternion::Identity()), std::vector<std::string>{});
    EXPECT_EQ(sweptBeside(Quaternion::Euler(0, 45, 0)), std::vector<std::string>{"Aside"});
}

// Both boxes begin 0.7 from the centre. A turn about y widens the query box along x from 0.5 to
// 0.707 but leaves its height at 0.5, so it meets only the one on the right.
TEST_F(Queries, OverlapBoxUsesTheBoxOrientation) {
    AddBox(Object("Right", {1.2f, 0, 0}), {1, 1, 1}, true);
    AddBox(Object("Above", {0, 1.2f, 0}), {1, 1, 1}, true);
    const auto names = [&](Quaternion orientation) {
        std::vector<std::string> found;
        for (const auto& collider : world.OverlapBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, orientation)) {
            found.push_back(collider->Object().Name());
        }
        return found;
    };
    EXPECT_EQ(names(Quaternion::Identity()), std::vector<std::string>{});
    EXPECT_EQ(names(Quaternion::Euler(0, 45, 0)), std::vector<std::string>{"Right"});
}

TEST_F(Queries, QueriesSeeCollidersWhereTheyAreNow) {
    SceneObject& box = Object("Box", {0, 0, 5});
    AddBox(box, {1, 1, 1}, false);
    engine::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));  // never stepped
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    StepPhysics();
    box.GetTransform().SetPosition({0, 0, 3});
    // No step runs between the move and this ray, so a position kept from the last step would
    // still give 4.5.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    box.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
}

}  // namespace
