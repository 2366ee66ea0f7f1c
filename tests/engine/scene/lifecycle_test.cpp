/*
 * Pins the order of behaviour lifecycle calls as scene objects are created, activated, stepped and
 * destroyed. Probes write their handler calls into one shared journal; a test acts on the scene or
 * steps frames, then compares the lines written since its last look. Take empties the journal, so
 * each comparison covers one stretch, and a bare Take drops lines the test does not care about.
 * Within a frame the expected order is Start, then Update, then LateUpdate, each pass going over
 * the behaviours in creation order, with destruction after them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log/log.h"
#include "tests/engine/scene/journal.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using test_support::Journal;
using test_support::Probe;
using Lines = std::vector<std::string>;

class Lifecycle : public test_support::AppFixture {
protected:
    // Probes hold a reference to this one journal, so the lines show the order across objects and
    // not just within one.
    Journal journal;
};

TEST_F(Lifecycle, ActiveObjectAwakesAndEnablesAtOnceStartsNextFrame) {
    SceneObject& object = Scene().CreateObject("A");
    object.AddComponent<Probe>(journal, "a");
    EXPECT_EQ(journal.Take(), (Lines{"a.Awake", "a.OnEnable"}));

    StepFrames(1);
    EXPECT_EQ(journal.Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    StepFrames(1);
    EXPECT_EQ(journal.Take(), (Lines{"a.Update", "a.LateUpdate"}));
}

// Activity has two sides here: the child's own flag stays true while its parent's flag makes it
// inactive in the hierarchy. The probes are added after the parent is switched off, since on an
// active object they would awake at once.
TEST_F(Lifecycle, InactiveObjectDefersEverythingUntilActivated) {
    SceneObject& parent = Scene().CreateObject("Parent");
    SceneObject& child = Scene().CreateObject("Child", &parent.GetTransform());
    parent.SetActive(false);
    parent.AddComponent<Probe>(journal, "parent");
    child.AddComponent<Probe>(journal, "child");
    StepFrames(2);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
    StepFrames(1);
    // Both Starts come before the first Update, and both Updates before the first LateUpdate: the
    // passes go over the whole scene one after another, not object by object.
    EXPECT_EQ(journal.Take(), (Lines{"parent.Start", "child.Start", "parent.Update", "child.Update",
                                     "parent.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationDisablesSubtreeAndReactivationOnlyEnables) {
    SceneObject& parent = Scene().CreateObject("Parent");
    SceneObject& child = Scene().CreateObject("Child", &parent.GetTransform());
    parent.AddComponent<Probe>(journal, "parent");
    auto& childProbe = child.AddComponent<Probe>(journal, "child");
    StepFrames(1);
    journal.Take();

    parent.SetActive(false);
    EXPECT_EQ(journal.Take(), (Lines{"parent.OnDisable", "child.OnDisable"}));
    StepFrames(3);
    EXPECT_TRUE(journal.lines.empty());
    // The single update is from the frame before the deactivation; the three frames since then
    // added none.
    EXPECT_EQ(childProbe.updates, 1);

    parent.SetActive(true);
    StepFrames(1);
    // No Awake or Start here: those run once in a behaviour's life, and reactivation brings back
    // only OnEnable and the frame calls.
    EXPECT_EQ(journal.Take(), (Lines{"parent.OnEnable", "child.OnEnable", "parent.Update", "child.Update",
                                     "parent.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, ParentHandlersSeeTheirChildrenActiveButNotYetAwake) {
    auto root = SceneObject::CreateDetached("Root");
    auto child = SceneObject::CreateDetached("Child");
    // Adding a component to a detached object runs no handler, so the hook on the root can still
    // be set before its Awake.
    auto& childProbe = child->AddComponent<Probe>(journal, "child");
    root->GetTransform().Attach(std::move(child));
    auto& rootProbe = root->AddComponent<Probe>(journal, "root");
    // Both flags start at the opposite of the expected value, so the test also fails if the Awake
    // hook does not run.
    bool childActive = false;
    bool childAwake = true;
    Probe* found = nullptr;
    rootProbe.onAwake = [&] {
        childActive = childProbe.Object().ActiveInHierarchy();
        childAwake = childProbe.IsAwake();
        // The search starts on the child object itself, so it includes the object it is called on.
        // It must return the probe although that one is not awake yet.
        found = rootProbe.Object().GetTransform().GetChild(0)->Object().GetComponentInChildren<Probe>();
    };
    Scene().AddRoot(std::move(root));
    EXPECT_TRUE(childActive);
    EXPECT_FALSE(childAwake);
    EXPECT_EQ(found, &childProbe);
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButWaitsForEnable) {
    auto& object = Scene().CreateObject("A");
    // Switched off first so that SetEnabled(false) comes before Awake; on an active object
    // AddComponent would already have run OnEnable.
    object.SetActive(false);
    auto& probe = object.AddComponent<Probe>(journal, "a");
    probe.SetEnabled(false);
    object.SetActive(true);
    StepFrames(1);
    // Awake depends on the object alone, while OnEnable, Start and the frame calls also wait for
    // the enabled flag.
    EXPECT_EQ(journal.Take(), (Lines{"a.Awake"}));

    probe.SetEnabled(true);
    EXPECT_EQ(journal.Take(), (Lines{"a.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(journal.Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    probe.SetEnabled(false);
    StepFrames(1);
    // OnDisable runs within SetEnabled, and the frame that follows adds nothing to it.
    EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    auto& object = Scene().CreateObject("A");
    auto& first = object.AddComponent<Probe>(journal, "first");
    first.onUpdate = [&] {
        // Probe raises its counter before it runs the hook, so the count is 1 in the first update.
        // Without this check each frame would create another object.
        if (first.updates == 1) {
            Scene().CreateObject("B").AddComponent<Probe>(journal, "late");
        }
    };
    StepFrames(1);
    journal.Take();
    StepFrames(1);
    // The new behaviour starts ahead of the older one's Update, because the Start pass is over
    // before any Update. In the update passes it comes second, as it was created later.
    EXPECT_EQ(journal.Take(),
              (Lines{"late.Start", "first.Update", "late.Update", "first.LateUpdate", "late.LateUpdate"}));
}

// Has work for the late pass only: its empty Update leaves it out of that walk alone.
class LateOnly : public engine::Behaviour {
public:
    explicit LateOnly(Journal& journal) : journal_(journal) {}

protected:
    void LateUpdate() override { journal_.lines.push_back("late.LateUpdate"); }

private:
    Journal& journal_;
};

// LateOnly sits between two probes, so a walk that lost its place would show up as a wrong order
// in the late pass. The doomed probe goes at the end of its frame, and the new one joins at the
// back.
TEST_F(Lifecycle, WalksKeepCreationOrderAsBehavioursLeaveThemOrGo) {
    Scene().CreateObject("A").AddComponent<Probe>(journal, "first");
    Scene().CreateObject("B").AddComponent<LateOnly>(journal);
    auto& doomed = Scene().CreateObject("C").AddComponent<Probe>(journal, "doomed");
    Scene().CreateObject("D").AddComponent<Probe>(journal, "last");
    StepFrames(2);
    engine::Destroy(doomed);
    StepFrames(1);
    Scene().CreateObject("E").AddComponent<Probe>(journal, "new");
    StepFrames(1);
    // Drops the setup frames, including the new probe's Start, so that only a plain frame is
    // compared.
    journal.Take();
    StepFrames(1);
    EXPECT_EQ(journal.Take(), (Lines{"first.Update", "last.Update", "new.Update", "first.LateUpdate",
                                     "late.LateUpdate", "last.LateUpdate", "new.LateUpdate"}));
}

TEST_F(Lifecycle, AwakeThatDeactivatesItsObjectSkipsEnable) {
    auto& other = Scene().CreateObject("B");
    other.SetActive(false);
    auto& shy = other.AddComponent<Probe>(journal, "shy");
    // This runs inside the SetActive(true) below, so the object is switched off again between its
    // Awake and its OnEnable. No OnDisable follows either, as the probe was not enabled.
    shy.onAwake = [&] { other.SetActive(false); };
    other.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"shy.Awake"}));
    EXPECT_FALSE(other.ActiveSelf());
}

TEST_F(Lifecycle, DestroyRunsAtEndOfFrameAndTakesChildren) {
    SceneObject& parent = Scene().CreateObject("Parent");
    SceneObject& child = Scene().CreateObject("Child", &parent.GetTransform());
    SceneObject& sleeper = Scene().CreateObject("Sleeper", &parent.GetTransform());
    sleeper.SetActive(false);
    parent.AddComponent<Probe>(journal, "parent");
    auto& childProbe = child.AddComponent<Probe>(journal, "child");
    sleeper.AddComponent<Probe>(journal, "sleeper");  // never awake: no destroy handler
    const Ref<SceneObject> parentRef(parent);
    const Ref<Probe> childRef(childProbe);
    StepFrames(1);
    journal.Take();

    // The killer is created last, so by the time its Update destroys the parent, the parent and
    // child have had theirs. They still get their LateUpdate in that frame.
    auto& killer = Scene().CreateObject("Killer").AddComponent<Probe>(journal, "killer");
    journal.Take();
    killer.onUpdate = [&] {
        engine::Destroy(parent);
        EXPECT_TRUE(parentRef);  // still alive for the rest of the frame
    };
    StepFrames(1);
    // The whole subtree is disabled before any of it gets OnDestroy, parent first in both rounds.
    EXPECT_EQ(journal.Take(),
              (Lines{"killer.Start", "parent.Update", "child.Update", "killer.Update", "parent.LateUpdate",
                     "child.LateUpdate", "killer.LateUpdate", "parent.OnDisable", "child.OnDisable",
                     "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Only the killer is left: the inactive sleeper went with its parent, although it wrote no
    // line.
    EXPECT_EQ(Scene().ObjectCount(), 1);
}

// Destroyed behaviours leave gaps in the scene's list until they are half of it; the order of the
// calls, and later destructions, must not notice either way.
TEST_F(Lifecycle, UpdatesKeepCreationOrderWhileDestroyedBehavioursLeaveGaps) {
    std::map<std::string, SceneObject*> objects;
    const auto make = [&](const std::string& name) {
        objects[name] = &Scene().CreateObject(name);
        objects[name]->AddComponent<Probe>(journal, name);
    };
    // Steps one frame and returns the tags that updated, in order. The dot in the suffix keeps
    // LateUpdate lines out, and cutting its 7 characters turns "a.Update" into "a".
    const auto updatesOfNextFrame = [&] {
        journal.Take();
        StepFrames(1);
        Lines updates;
        for (const std::string& line : journal.Take()) {
            if (line.ends_with(".Update")) {
                updates.push_back(line.substr(0, line.size() - 7));
            }
        }
        return updates;
    };
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        make(name);
    }
    StepFrames(1);

    engine::Destroy(*objects["b"]);  // one gap in six: kept
    StepFrames(1);
    make("g");
    // Two of the seven behaviours made so far are now gone, still less than half.
    engine::Destroy(*objects["d"]);
    StepFrames(1);
    EXPECT_EQ(updatesOfNextFrame(), (Lines{"a", "c", "e", "f", "g"}));

    // With b and d already gone, these three make five of seven, leaving f and g.
    for (const char* name : {"a", "c", "e"}) {  // now most are gaps: swept
        engine::Destroy(*objects[name]);
    }
    StepFrames(1);
    make("h");
    StepFrames(1);
    EXPECT_EQ(updatesOfNextFrame(), (Lines{"f", "g", "h"}));
    // A sweep moves the entries behind the gaps, so removing g now shows whether its place in the
    // list was kept up to date.
    engine::Destroy(*objects["g"]);
    StepFrames(1);
    EXPECT_EQ(updatesOfNextFrame(), (Lines{"f", "h"}));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    SceneObject& object = Scene().CreateObject("A");
    auto& doomed = object.AddComponent<Probe>(journal, "doomed");
    object.AddComponent<Probe>(journal, "kept");
    const Ref<Probe> doomedRef(doomed);
    journal.Take();
    // Destroyed before its first frame, the behaviour still gets Start and both updates, because
    // the destruction waits for the end of the frame.
    engine::Destroy(doomed);
    StepFrames(1);
    EXPECT_EQ(journal.Take(),
              (Lines{"doomed.Start", "kept.Start", "doomed.Update", "kept.Update", "doomed.LateUpdate",
                     "kept.LateUpdate", "doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(object.GetComponents<Probe>().size(), 1u);
}

TEST_F(Lifecycle, ObjectsBuiltDetachedStartTheirLifecycleWhenHandedToTheScene) {
    auto root = SceneObject::CreateDetached("Root");
    auto child = SceneObject::CreateDetached("Child");
    child->AddComponent<Probe>(journal, "child");
    root->GetTransform().Attach(std::move(child));
    root->AddComponent<Probe>(journal, "root");
    EXPECT_TRUE(journal.lines.empty());

    Scene().AddRoot(std::move(root));
    // Parent before child, although the child's probe was added first: the order follows the tree,
    // not the time of AddComponent.
    EXPECT_EQ(journal.Take(), (Lines{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(Lifecycle, FailingUpdateIsLoggedAndOthersStillRun) {
    engine::LogCapture log;
    auto& bad = Scene().CreateObject("Bad").AddComponent<Probe>(journal, "bad");
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    auto& good = Scene().CreateObject("Good").AddComponent<Probe>(journal, "good");
    StepFrames(2);
    EXPECT_EQ(good.updates, 2);
    // One line for each of the two frames: a behaviour that throws is not switched off, but is
    // called again in the next frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Update of Bad failed: boom"), 2);
}

TEST(LifecycleTeardown, DestroyingTheSceneRunsDisableAndDestroyHandlers) {
    // Declared outside the block because the probe writes to it while the scene is being
    // destroyed.
    Journal journal;
    {
        engine::Scene scene;
        scene.CreateObject("A").AddComponent<Probe>(journal, "a");
        journal.Take();
    }
    EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
