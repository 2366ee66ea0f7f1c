/*
 * Checks helpers that replace single coordinates of a transform in world or local space, and
 * helpers that fetch a component or add it when it is absent. The setter tests use a child under a
 * moved parent, so a mix-up of the two spaces gives wrong numbers. The component tests compare
 * addresses and counts to show that nothing is added twice.
 */
#include "src/util/transform_extend.h"

#include <gtest/gtest.h>

#include "src/util/game_object_extend.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Space;
using engine::Transform;
using engine::Vector3;

// An empty component type, enough to see whether one was found or added.
class Marker : public engine::Component {};

class TransformExtendTest : public test_support::AppFixture {
protected:
    // A child at local (1, 2, 3) under a parent at (10, 20, 30), so world and local positions differ.
    Transform& MakeChild() {
        // The parent is only moved, not turned or scaled, so world is parent plus local: the child
        // stands at (11, 22, 33).
        Transform& parent = Scene().CreateObject("Parent").GetTransform();
        parent.SetPosition({10, 20, 30});
        Transform& child = Scene().CreateObject("Child", &parent).GetTransform();
        child.SetLocalPosition({1, 2, 3});
        return child;
    }
};

TEST_F(TransformExtendTest, SettersReplaceOnlyTheirCoordinatesInTheGivenSpace) {
    using Setter = void (*)(Transform&, Space);
    // Each setter takes one or two coordinates. Wrapping them in lambdas without captures gives
    // them one signature, so they fit in a table of plain function pointers.
    struct Case {
        const char* name;
        Setter set;
        Space space;
        Vector3 world;
        Vector3 local;
    };
    // Each case gives the result in both spaces. Setting x to 5 in world space makes the local x 5
    // - 10 = -5, while y and z keep their values. Setting z to 5 in local space makes the world z
    // 30 + 5 = 35.
    const Case cases[] = {
        {"X world",
         [](Transform& t, Space s) { TransformExtend::SetPosX(t, 5, s); },
         Space::World,
         {5, 22, 33},
         {-5, 2, 3}},
        {"Y world",
         [](Transform& t, Space s) { TransformExtend::SetPosY(t, 5, s); },
         Space::World,
         {11, 5, 33},
         {1, -15, 3}},
        {"Z self",
         [](Transform& t, Space s) { TransformExtend::SetPosZ(t, 5, s); },
         Space::Self,
         {11, 22, 35},
         {1, 2, 5}},
        {"XY self",
         [](Transform& t, Space s) { TransformExtend::SetPosXY(t, 7, 8, s); },
         Space::Self,
         {17, 28, 33},
         {7, 8, 3}},
        {"XZ world",
         [](Transform& t, Space s) { TransformExtend::SetPosXZ(t, 7, 8, s); },
         Space::World,
         {7, 22, 8},
         {-3, 2, -22}},
        {"YZ world",
         [](Transform& t, Space s) { TransformExtend::SetPosYZ(t, 7, 8, s); },
         Space::World,
         {11, 7, 8},
         {1, -13, -22}},
    };
    for (const Case& c : cases) {
        // A fresh pair for each case keeps one setter's change out of the next.
        Transform& child = MakeChild();
        c.set(child, c.space);
        EXPECT_EQ(child.Position(), c.world) << c.name;
        EXPECT_EQ(child.LocalPosition(), c.local) << c.name;
    }
}

TEST_F(TransformExtendTest, SettersDefaultToWorldSpace) {
    Transform& child = MakeChild();
    TransformExtend::SetPosX(child, 0);
    // Were local space the default, x would be 10 here, the parent's own x.
    EXPECT_EQ(child.Position(), (Vector3{0, 22, 33}));
}

TEST_F(TransformExtendTest, GetComponentOrAddAddsOnceThenFinds) {
    engine::SceneObject& object = Scene().CreateObject("Holder");
    Marker& added = TransformExtend::GetComponentOrAdd<Marker>(object.GetTransform());
    // The second call has to return the component the first one added, so the addresses match.
    EXPECT_EQ(&TransformExtend::GetComponentOrAdd<Marker>(object.GetTransform()), &added);
    // Going through the object finds the same component as going through its transform.
    EXPECT_EQ(&GameObjectExtend::GetComponentOrAdd<Marker>(object), &added);
    EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);

    engine::SceneObject& other = Scene().CreateObject("Other");
    // This object starts without a Marker, so here the object helper has to do the adding itself.
    Marker& viaObject = GameObjectExtend::GetComponentOrAdd<Marker>(other);
    EXPECT_EQ(&viaObject.Object(), &other);
    EXPECT_EQ(other.GetComponents<Marker>().size(), 1u);
}

}  // namespace
