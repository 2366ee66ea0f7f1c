/*
 * Tests collision geometry in two halves. The first hands pairs of world shapes straight to
 * FindContact and checks whether they touch, along which normal and how deep. The second builds
 * colliders on scene objects and checks the world shape and bounds that come out of their
 * transforms and their own fields. Its last test compares colliders that have lived through a
 * series of changes with newly made twins, so it needs no expected numbers of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/vector_near.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::WorldShape;

// The box measures 1 along each side, so its faces lie 0.5 from the centre; the sums in the cases
// below start from that.
WorldShape UnitBox(Vector3 center = {}, Vector3 degrees = {}) {
    return WorldShape::Box(center, Quaternion::Euler(degrees), {0.5f, 0.5f, 0.5f});
}

// The normal is the direction that pushes a out of b, so swapping the two shapes flips its sign.
// The depth is compared only when a normal is given.
struct ContactCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    std::optional<Vector3> normal;  // none: apart
    float depth = 0;
};

using test_support::ExpectNear;

constexpr float kTolerance = 1e-3f;

TEST(ShapeContacts, PairsOfEveryKind) {
    // The same small gap is added for the pair that must stay apart and taken off for the pair
    // that must touch, so the second overlaps by exactly this much.
    const float edgeGap = 0.05f;
    const float edgeDistance = 2.0f * 0.70710678f;  // each box's edge reaches this far up or down
    // Depth is the reach of both shapes less their distance: crossing capsules 0.35 apart with
    // radii of 0.2 give 0.05. For a sphere centred inside a box it is the way out through the
    // nearest face plus the radius: 0.2 + 0.1 = 0.3. The sphere off the corner overlaps the box on
    // each axis taken alone, but the corner is 0.424 away against a radius of 0.3, so a test of
    // bounds alone would get it wrong.
    const std::vector<ContactCase> cases{
        {"spheres apart", WorldShape::Sphere({}, 0.5f), WorldShape::Sphere({1.1f, 0, 0}, 0.5f), std::nullopt},
        {"spheres overlapping", WorldShape::Sphere({}, 0.5f), WorldShape::Sphere({0.9f, 0, 0}, 0.5f),
         Vector3{-1, 0, 0}, 0.1f},
        {"sphere off a box corner", WorldShape::Sphere({0.8f, 0.8f, 0}, 0.3f), UnitBox(), std::nullopt},
        {"sphere on a box face", WorldShape::Sphere({0, 0.7f, 0}, 0.3f), UnitBox(), Vector3{0, 1, 0}, 0.1f},
        {"sphere inside a box", WorldShape::Sphere({0, 0.3f, 0}, 0.1f), UnitBox(), Vector3{0, 1, 0}, 0.3f},
        {"box under a sphere", UnitBox(), WorldShape::Sphere({0, 0.7f, 0}, 0.3f), Vector3{0, -1, 0}, 0.1f},
        {"capsules crossing", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Capsule({0, 0.35f, -1}, {0, 0.35f, 1}, 0.2f), Vector3{0, -1, 0}, 0.05f},
        {"capsules side by side, apart", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Capsule({-1, 0.5f, 0}, {1, 0.5f, 0}, 0.2f), std::nullopt},
        {"capsule standing on a box", WorldShape::Capsule({0.2f, 0.8f, 0}, {0.2f, 1.8f, 0}, 0.5f), UnitBox(),
         Vector3{0, 1, 0}, 0.2f},
        {"capsule beside a box", WorldShape::Capsule({1.2f, -1, 0}, {1.2f, 1, 0}, 0.5f), UnitBox(),
         std::nullopt},
        {"capsule and sphere", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Sphere({0.5f, 0.3f, 0}, 0.2f), Vector3{0, -1, 0}, 0.1f},
        {"capsule end and sphere, apart", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Sphere({1.5f, 0.3f, 0}, 0.2f), std::nullopt},
        {"boxes face to face", UnitBox(), UnitBox({0.9f, 0, 0}), Vector3{-1, 0, 0}, 0.1f},
        // Two boxes turned so that only the cross product of their edges separates them.
        {"crossed edges apart", UnitBox({}, {0, 0, 45}), UnitBox({0, edgeDistance + edgeGap, 0}, {45, 0, 0}),
         std::nullopt},
        {"crossed edges touching", UnitBox({}, {0, 0, 45}),
         UnitBox({0, edgeDistance - edgeGap, 0}, {45, 0, 0}), Vector3{0, -1, 0}, edgeGap},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contact = engine::FindContact(c.a, c.b);
        // Stops the case when only one side has a contact, as both optionals are dereferenced
        // below.
        ASSERT_EQ(contact.has_value(), c.normal.has_value());
        if (contact) {
            ExpectNear(contact->normal, *c.normal, kTolerance);
            EXPECT_NEAR(contact->depth, c.depth, 1e-3f);
        }
    }
}

// Adds nothing to the fixture; TEST_F needs a class with the name of the suite.
class ColliderPlacement : public physics_test::PhysicsFixture {};

TEST_F(ColliderPlacement, ShapesFollowPositionRotationAndLossyScale) {
    engine::SceneObject& parent = Object("Parent", {1, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // Object() sets a world position, so the child sits right on its parent at x = 1 and the
    // parent's scale does not move it.
    engine::SceneObject& child = Object("Child", {1, 0, 0}, &parent.GetTransform());

    auto& box = AddBox(child, {1, 2, 3}, false);
    box.center = {0, 0, 1};
    const WorldShape boxShape = box.ToWorld();
    // The local forward offset, doubled, turned to the right.
    ExpectNear(boxShape.center, {3, 0, 0}, kTolerance);
    // Half of each side, doubled by the parent: 1 / 2 * 2 = 1, and likewise 2 and 3. They stay in
    // the order of the box's own axes.
    ExpectNear(boxShape.halfExtents, {1, 2, 3}, kTolerance);
    ExpectNear(boxShape.axes[2], {1, 0, 0}, kTolerance);
    // Bounds are aligned to the world: the quarter turn lays the box's z side along x, so the 3
    // and the 1 trade places.
    ExpectNear(box.Bounds().Extents(), {3, 2, 1}, kTolerance);

    // Together with the parent's 2 this makes a world scale of 1, 3 and 2, a different one on each
    // axis, so a shape that picks the wrong axis shows.
    child.GetTransform().SetLocalScale({0.5f, 1.5f, 1});
    auto& sphere = child.AddComponent<engine::SphereCollider>();
    EXPECT_NEAR(sphere.ToWorld().radius, 1.5f, 1e-5f);  // 0.5 by the largest scale, 3

    auto& capsule = child.AddComponent<engine::CapsuleCollider>();
    capsule.direction = 0;  // along the child's x, scaled by 1: 2 long; across scaled by 3
    capsule.radius = 0.25f;
    capsule.height = 2.0f;
    const WorldShape capsuleShape = capsule.ToWorld();
    EXPECT_NEAR(capsuleShape.radius, 0.75f, 1e-5f);
    // The height counts the round ends: 2 long less two radii of 0.75 leaves 0.5 between the ends
    // of the segment.
    EXPECT_NEAR(engine::Vector3::Distance(capsuleShape.segmentA, capsuleShape.segmentB), 0.5f, 1e-4f);
}

// A collider carried along keeps what it worked out from its rotation and scale; whatever changes them
// must give the shape a collider placed for the first time would get.
TEST_F(ColliderPlacement, CarriedCollidersMatchFreshOnesAfterEachChange) {
    engine::SceneObject& track = Object("Track", {0, 0, 5});
    engine::SceneObject& prop = Object("Prop", {1, 0.5f, 2}, &track.GetTransform());
    auto& box = AddBox(prop, {1, 2, 0.5f}, true);
    auto& capsule = prop.AddComponent<engine::CapsuleCollider>();
    capsule.direction = 2;
    auto& sphere = prop.AddComponent<engine::SphereCollider>();
    // Compares each carried collider with one on a new object under the same parent. The twin has
    // to copy each field that the changes below alter; a change to another field, such as the
    // capsule's radius, would need copying here as well.
    const auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        // A twin made now has never been placed before.
        engine::SceneObject& twin = Object("Twin", prop.GetTransform().Position(), &track.GetTransform());
        // Rotation and scale are copied as local values because both objects hang from the same
        // track, which then acts on them alike.
        twin.GetTransform().SetLocalRotation(prop.GetTransform().LocalRotation());
        twin.GetTransform().SetLocalScale(prop.GetTransform().LocalScale());
        auto& twinBox = AddBox(twin, box.size, true);
        twinBox.center = box.center;
        auto& twinCapsule = twin.AddComponent<engine::CapsuleCollider>();
        twinCapsule.direction = capsule.direction;
        twinCapsule.height = capsule.height;
        twin.AddComponent<engine::SphereCollider>().radius = sphere.radius;
        const engine::Collider* pairs[][2] = {{&box, &twinBox},
                                              {&capsule, &twinCapsule},
                                              {&sphere, twin.GetComponent<engine::SphereCollider>()}};
        for (const auto& [carried, fresh] : pairs) {
            const WorldShape a = carried->ToWorld();
            const WorldShape b = fresh->ToWorld();
            ExpectNear(a.center, b.center, kTolerance);
            ExpectNear(a.segmentA, b.segmentA, kTolerance);
            ExpectNear(a.segmentB, b.segmentB, kTolerance);
            ExpectNear(a.halfExtents, b.halfExtents, kTolerance);
            EXPECT_NEAR(a.radius, b.radius, 1e-5f);
            for (int i = 0; i < 3; ++i) {
                ExpectNear(a.axes[static_cast<std::size_t>(i)], b.axes[static_cast<std::size_t>(i)],
                           kTolerance);
            }
            ExpectNear(carried->Bounds().min, fresh->Bounds().min, kTolerance);
            ExpectNear(carried->Bounds().max, fresh->Bounds().max, kTolerance);
        }
        // Taken away at once, so that each check starts with the carried object alone on the
        // track.
        Scene().DestroyImmediate(twin);
    };
    // This also makes the carried colliders work out their shapes once, so the changes that follow
    // meet values that were kept from before.
    expectFresh("first placement");
    // The changes add up and are never undone, so each check covers all steps up to it. Moves of
    // the track, turns, scales and edits of the colliders' fields are kept in steps of their own,
    // so a failure names the kind of change that was missed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"track slid",
         [&] {
             track.GetTransform().SetPosition({0, 0, 1});
         }},
        {"track turned",
         [&] {
             track.GetTransform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"track scaled",
         [&] {
             track.GetTransform().SetLocalScale({2, 1, 1});
         }},
        {"prop turned",
         [&] {
             prop.GetTransform().SetLocalEulerAngles({30, 0, 0});
         }},
        {"box resized and moved off centre",
         [&] {
             // The fields are written directly, with no call that could tell the collider, so the
             // next ToWorld has to take notice by itself.
             box.size = {3, 1, 1};
             box.center = {0, 1, 0};
         }},
        {"capsule laid along x and lengthened",
         [&] {
             capsule.direction = 0;
             capsule.height = 4;
         }},
        {"sphere grown", [&] { sphere.radius = 2; }},
        {"track slid again",
         [&] {
             // Slides once more after everything else has changed, so that a plain move has to
             // carry along the newest values and not the first ones.
             track.GetTransform().SetPosition({0, 0, -3});
         }},
    };
    for (const auto& [step, change] : changes) {
        change();
        expectFresh(step);
    }
}

}  // namespace
