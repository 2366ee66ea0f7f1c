/*
 * Tests two kinds of singleton: a plain object made by the first VInstance() call, and a component
 * that lives in the scene. The sample classes count their own callbacks, which shows how often an
 * instance was really made. A scene singleton can be one already placed there, be added to an
 * object that bears the class's name, or get a new object that survives loading. Once it has been
 * destroyed, VInstance() gives null. That state outlasts a test, so the scene fixture resets the
 * registry before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/log.h"
#include "src/core/mono_singleton.h"
#include "src/core/singleton.h"
#include "tests/support/app_fixture.h"

namespace sample {

class Counted : public VellFramework::Singleton<Counted> {
public:
    static inline int inits = 0;
    void OnSingletonInit() override { ++inits; }

private:
    // The constructor is private, so the creator can build the object only through this
    // friendship.
    friend class VellFramework::SingletonCreator;
    Counted() = default;
};

class OpenDoor : public VellFramework::Singleton<OpenDoor> {
public:
    OpenDoor() = default;  // public: must be refused
};

class Keeper : public VellFramework::MonoSingleton<Keeper> {
public:
    static inline int awakes = 0;
    Keeper* seenOnEnable = nullptr;

protected:
    void Awake() override { ++awakes; }
    // Asks for the singleton from inside its own enable step, while the outer VInstance() call may
    // not have returned yet. The inner call has to find this object and not start on a second one.
    void OnEnable() override {
        MonoSingleton::OnEnable();
        seenOnEnable = VInstance();
    }
};

// Reads nothing of itself while being made.
class Twin : public VellFramework::MonoSingleton<Twin> {};

}  // namespace sample

namespace {

using sample::Keeper;

TEST(PlainSingleton, MadeOnceUntilDisposed) {
    sample::Counted* first = sample::Counted::VInstance();
    EXPECT_EQ(sample::Counted::VInstance(), first);
    EXPECT_EQ(sample::Counted::inits, 1);

    first->Dispose();
    sample::Counted* second = sample::Counted::VInstance();
    // Not compared with `first`, since a new object may be given the old address. The count of
    // inits is what shows that a second one was made.
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(sample::Counted::inits, 2);
}

TEST(PlainSingleton, PublicConstructorIsRefusedWithTheFullName) {
    // Without an exception FAIL ends the test; with one, the text must name the class with its
    // namespace, joined by a dot.
    try {
        sample::OpenDoor::VInstance();
        FAIL() << "expected a refusal";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Non-Public Constructor() not found! in sample.OpenDoor");
    }
    // Asking again is refused again, so the failed first attempt did not leave a null or half-made
    // instance to be returned.
    EXPECT_THROW(sample::OpenDoor::VInstance(), std::runtime_error);  // nothing was stored
}

class SceneSingleton : public test_support::AppFixture {
protected:
    void SetUp() override { VellFramework::MonoSingletonRegistry::ResetAll(); }
};

TEST_F(SceneSingleton, FirstReadMakesAnObjectNamedLikeTheClass) {
    Keeper* keeper = Keeper::VInstance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->Object().Name(), "Keeper");
    EXPECT_TRUE(Scene().SurvivesLoad(keeper->Object()));
    EXPECT_EQ(keeper->seenOnEnable, keeper);  // its enable handler already found it
    EXPECT_EQ(Keeper::VInstance(), keeper);
    EXPECT_EQ(Scene().FindComponents<Keeper>().size(), 1u);
}

TEST_F(SceneSingleton, ObjectNamedLikeTheClassReceivesTheComponent) {
    engine::SceneObject& holder = Scene().CreateObject("Keeper");
    Keeper* keeper = Keeper::VInstance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(&keeper->Object(), &holder);
    const auto& roots = Scene().Roots();
    // Exactly one root with that name means the component went onto the existing object and no
    // second "Keeper" was made beside it.
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](const auto& r) { return r->Name() == "Keeper"; }),
              1);
}

// Only an object that the singleton makes for itself is kept across loads; one placed by the scene
// keeps the scene's lifetime.
TEST_F(SceneSingleton, ComponentFoundInTheSceneIsNotMarkedToSurvive) {
    Keeper& placed = Scene().CreateObject("Managers").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::VInstance(), &placed);
    EXPECT_FALSE(Scene().SurvivesLoad(placed.Object()));
}

TEST_F(SceneSingleton, TwoInTheSceneLogOnceAndKeepTheFirst) {
    engine::LogCapture log;
    sample::Twin& first = Scene().CreateObject("A").AddComponent<sample::Twin>();
    Scene().CreateObject("B").AddComponent<sample::Twin>();
    // Drops what adding the components may have logged, so the count below covers the two reads
    // alone. The second read must not report the pair again.
    log.Clear();
    EXPECT_EQ(sample::Twin::VInstance(), &first);
    EXPECT_EQ(sample::Twin::VInstance(), &first);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "More than 1!"), 1);
    EXPECT_FALSE(Scene().SurvivesLoad(first.Object()));
}

TEST_F(SceneSingleton, StaysGoneOnceDestroyed) {
    Keeper* keeper = Keeper::VInstance();
    engine::Destroy(keeper->Object());
    StepFrames(1);
    // `keeper` points to a destroyed component by now, so the test reads the static flag and does
    // not touch the pointer.
    EXPECT_FALSE(Keeper::isAlive);
    EXPECT_EQ(Keeper::VInstance(), nullptr);
    // Asked twice to show that the first null answer does not clear the way for a new instance.
    EXPECT_EQ(Keeper::VInstance(), nullptr);
    EXPECT_EQ(Scene().FindComponents<Keeper>(true).size(), 0u);
}

}  // namespace
