/*
 * Checks transforms, hierarchy, lookups, references and unloading on a bare scene, without
 * stepping frames. The tests build small trees through CreateObject and compare world and local
 * placement, sibling order or lookup results. World placement is cached and follows the parent
 * chain, so several tests read a value, change an ancestor and read again. As no frame ends here,
 * queued destruction happens only when a test calls ProcessDestroyQueue itself.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/math/float_math.h"
#include "engine/scene/scene.h"
#include "tests/engine/scene/journal.h"
#include "tests/support/vector_near.h"

namespace {

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

using test_support::ExpectNear;

// A scene of its own, current for the test: no app, no frames.
class SceneTest : public ::testing::Test {
protected:
    engine::Scene& Scene() { return scene_; }

private:
    engine::Scene scene_;
    // Declared after the scene so that it is built after it and released before the scene is
    // destroyed.
    engine::Scene::Scope current_{scene_};
};

TEST_F(SceneTest, EulerConventionTurnsForwardAsExpected) {
    struct Case {
        Vector3 euler;
        Vector3 forward;
    };
    // Angles are in degrees. Positive x tips the view down, positive y turns it towards +x, and z
    // rolls around the view axis.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},   {{0, 180, 0}, {0, 0, -1}}, {{-90, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}}, {{0, 90, 0}, {1, 0, 0}},   {{0, 0, 90}, {0, 0, 1}},
    };
    Transform& t = Scene().CreateObject("T").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        t.SetEulerAngles(c.euler);
        ExpectNear(t.Forward(), c.forward);
    }
    // A roll leaves Forward as it was, so its direction can be seen only in Up, which tips over to
    // -x.
    t.SetEulerAngles({0, 0, 90});
    ExpectNear(t.Up(), {-1, 0, 0});
}

TEST_F(SceneTest, WorldPlacementFollowsTheParentChain) {
    Transform& parent = Scene().CreateObject("Parent").GetTransform();
    Transform& child = Scene().CreateObject("Child", &parent).GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({1, 0, 0});

    // The child's (1, 0, 0) is scaled to (2, 0, 0), the quarter turn makes that (0, 0, -2), and
    // adding the parent's (1, 2, 3) gives (1, 2, 1).
    ExpectNear(child.Position(), {1, 2, 1});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // Moving the parent moves the child: cached world placement must be refreshed.
    parent.SetLocalPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, -2});

    const Vector3 points[] = {{0, 0, 0}, {1, -2, 3}, {-5, 0.5f, 7}};
    // There and back must give the same vector, even with the parent's turn and scale in between.
    for (const Vector3& p : points) {
        ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p);
        ExpectNear(child.InverseTransformDirection(child.TransformDirection(p)), p);
    }

    // World setters must work out local values through the turned and scaled parent; reading the
    // world value back checks that.
    child.SetPosition({4, 5, 6});
    ExpectNear(child.Position(), {4, 5, 6});
    child.SetRotation(Quaternion::Euler(10, 20, 30));
    EXPECT_LT(Quaternion::Angle(child.Rotation(), Quaternion::Euler(10, 20, 30)), 0.01f);
}

TEST_F(SceneTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform& holder = Scene().CreateObject("Holder").GetTransform();
    holder.SetPosition({10, 0, 0});
    holder.SetEulerAngles({0, 90, 0});
    // The uneven scale and the quarter turn make sure that world and local values differ under
    // this parent.
    holder.SetLocalScale({2, 1, 1});

    Transform& kept = Scene().CreateObject("Kept").GetTransform();
    kept.SetPosition({1, 1, 1});
    ASSERT_TRUE(kept.SetParent(&holder, true));
    ExpectNear(kept.Position(), {1, 1, 1});
    EXPECT_LT(Quaternion::Angle(kept.Rotation(), Quaternion::Identity()), 0.01f);

    Transform& local = Scene().CreateObject("Local").GetTransform();
    local.SetPosition({1, 1, 1});
    ASSERT_TRUE(local.SetParent(&holder, false));
    ExpectNear(local.LocalPosition(), {1, 1, 1});
    // Local numbers are kept, so the world position moves: (1, 1, 1) is scaled to (2, 1, 1),
    // turned to (1, 1, -2) and shifted to (11, 1, -2).
    ExpectNear(local.Position(), holder.TransformPoint({1, 1, 1}));

    ASSERT_TRUE(kept.SetParent(nullptr, true));
    ExpectNear(kept.Position(), {1, 1, 1});
    // Unit scale after the round trip shows that the holder's stretch was made up for on the way
    // in and taken out again on the way back.
    ExpectNear(kept.LocalScale(), {1, 1, 1});
    // An object that loses its parent joins the end of the root list.
    EXPECT_EQ(Scene().Roots().back().get(), &kept.Object());
}

TEST_F(SceneTest, SetParentRefusesItsOwnSubtree) {
    engine::LogCapture log;
    Transform& a = Scene().CreateObject("A").GetTransform();
    Transform& b = Scene().CreateObject("B", &a).GetTransform();
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_EQ(b.Parent(), &a);
    // One line for each refusal; the tree itself stays as it was.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SceneTest, ChildrenAreOrderedFoundByPathAndReordered) {
    Transform& root = Scene().CreateObject("Root").GetTransform();
    Transform& body = Scene().CreateObject("Body", &root).GetTransform();
    Scene().CreateObject("Hand", &body).SetActive(false);
    Transform& tail = Scene().CreateObject("Tail", &root).GetTransform();

    EXPECT_EQ(root.Find("Body/Hand"), &body.GetChild(0)->Object().GetTransform());  // inactive counts
    EXPECT_EQ(root.Find("Body/Foot"), nullptr);
    EXPECT_EQ(root.Find("Hand"), nullptr);  // only direct children at each step
    EXPECT_EQ(root.GetChild(1), &tail);
    // An index outside the list gives null at either end rather than an error.
    EXPECT_EQ(root.GetChild(2), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);

    body.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &tail);
    // Siblings close up when one moves: the order is now Tail, Body, so Body has index 1.
    EXPECT_EQ(body.SiblingIndex(), 1);
    body.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &body);
    EXPECT_EQ(body.GetChild(0)->Object().Path(), "Root/Body/Hand");
}

TEST_F(SceneTest, LookupsHonourActivity) {
    SceneObject& a = Scene().CreateObject("A");
    SceneObject& hidden = Scene().CreateObject("Hidden", &a.GetTransform());
    hidden.SetActive(false);
    // This ends before the fixture's scene does. The probe's object stays inactive, so the probe
    // does not awake and has nothing to write when the scene goes.
    test_support::Journal journal;
    auto& probe = hidden.AddComponent<test_support::Probe>(journal, "p");

    EXPECT_EQ(Scene().Find("A"), &a);
    // Lookups skip inactive objects unless the extra argument is true.
    EXPECT_EQ(Scene().Find("Hidden"), nullptr);
    EXPECT_EQ(Scene().FindComponent<test_support::Probe>(), nullptr);
    EXPECT_EQ(Scene().FindComponent<test_support::Probe>(true), &probe);
    EXPECT_EQ(Scene().FindComponents<test_support::Probe>(true).size(), 1u);
    EXPECT_EQ(a.GetComponentInChildren<test_support::Probe>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<test_support::Probe>(true), &probe);
    EXPECT_EQ(a.GetComponentsInChildren<test_support::Probe>(true).size(), 1u);
    // The search upwards begins at the object itself, so it finds the object's own transform.
    EXPECT_EQ(hidden.GetComponentInParent<Transform>(true), &hidden.GetTransform());
    EXPECT_EQ(probe.GetComponent<Transform>(), &hidden.GetTransform());
}

TEST_F(SceneTest, RefsEmptyOnceTheTargetIsGone) {
    SceneObject& object = Scene().CreateObject("A");
    test_support::Journal journal;
    auto& probe = object.AddComponent<test_support::Probe>(journal, "p");
    const Ref<SceneObject> objectRef(object);
    // Made from a temporary reference of the derived type: it must follow the target and not the
    // reference it came from.
    const Ref<engine::Component> asBase = Ref<test_support::Probe>(probe);
    Ref<engine::Component> copy = asBase;

    EXPECT_TRUE(objectRef && asBase && copy);
    EXPECT_EQ(copy.Get(), &probe);
    engine::Destroy(object);
    // Destroy only queues the object. Running the queue here also lets the probe write its last
    // lines while the journal still exists.
    Scene().ProcessDestroyQueue();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(Ref<SceneObject>(), nullptr);
}

// Counts how often it is told that a transform moved.
struct MoveCounter final : engine::TransformWatcher {
    int told = 0;
    void OnTransformChanged(Transform&) override { ++told; }
};

TEST_F(SceneTest, WatchersHearOfTheFirstChangeAfterEachReading) {
    Transform& parent = Scene().CreateObject("Parent").GetTransform();
    Transform& child = Scene().CreateObject("Child", &parent).GetTransform();
    MoveCounter counter;
    // Without this reading the first change below might pass unannounced, since a transform
    // reports again only after someone has read it.
    child.Position();  // read: the next change is news
    child.AddWatcher(counter);
    const std::uint64_t stamp = child.ChangeStamp();

    child.SetLocalPosition({1, 0, 0});
    child.SetLocalPosition({2, 0, 0});  // not read since: no second word
    EXPECT_EQ(counter.told, 1);
    EXPECT_NE(child.ChangeStamp(), stamp);

    // Reading makes the child report again, this time for a change that comes from its parent.
    child.Position();
    parent.SetLocalPosition({0, 5, 0});  // an ancestor's move reaches the child
    EXPECT_EQ(counter.told, 2);
    child.RemoveWatcher(counter);
    // Read once more so that the silence that follows can come only from the removal.
    child.Position();
    child.SetLocalPosition({3, 0, 0});
    EXPECT_EQ(counter.told, 2);
}

TEST_F(SceneTest, UnloadKeepsObjectsMarkedToSurvive) {
    SceneObject& keeper = Scene().CreateObject("Keeper");
    Scene().CreateObject("Child", &keeper.GetTransform());
    Scene().CreateObject("Level");
    Scene().MarkSurviveLoad(keeper);
    Scene().UnloadAll();
    ASSERT_EQ(Scene().Roots().size(), 1u);
    EXPECT_EQ(Scene().Roots()[0].get(), &keeper);
    // The keeper and its child: a marked object brings its subtree along, though only the root was
    // marked.
    EXPECT_EQ(Scene().ObjectCount(), 2);
}

}  // namespace
