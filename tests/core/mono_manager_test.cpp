/*
 * Tests MonoManager, which passes the update, fixed update and late update of each frame to its
 * listeners by priority. A listener is a scene component that signs on when it is added or enabled
 * and signs off when it is disabled. The listeners write into one shared list, which gives the
 * order across them, and keep their time steps to themselves. Tests move time on with StepFrames
 * and then read both.
 */
#include <gtest/gtest.h>

#include "src/core/mono_manager.h"
#include "tests/support/app_fixture.h"

namespace {

// Notes each dispatched call with its tag and the time it was given.
class Listener : public BaseMono {
public:
    Listener(std::vector<std::string>& calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}

    void OnUpdate(float dt) override { Note("update", dt); }
    void OnFixedUpdate(float dt) override { Note("fixed", dt); }
    void OnLateUpdate(float dt) override { Note("late", dt); }

    std::vector<float> times;

private:
    void Note(const char* what, float dt) {
        calls_.push_back(tag_ + "." + what);
        times.push_back(dt);
    }
    std::vector<std::string>& calls_;
    std::string tag_;
};

class Dispatcher : public test_support::AppFixture {
protected:
    void SetUp() override { VellFramework::MonoSingletonRegistry::ResetAll(); }

    Listener& Add(const std::string& tag) {
        return Scene().CreateObject(tag).AddComponent<Listener>(calls, tag);
    }
    // Register leaves the priority of a listed listener as it is, so the listener has to be taken
    // off the list before it can get a new one.
    void SetPriority(Listener& listener, int priority) {
        MonoManager::VInstance()->Deregister(&listener);
        MonoManager::VInstance()->Register(&listener, priority);
    }

    std::vector<std::string> calls;
};

// Added in the order 5, 100, 50, so the order of adding cannot pass for the order of priority.
TEST_F(Dispatcher, CallsInAscendingPriorityInAllThreeDispatches) {
    Listener& five = Add("p5");
    Listener& hundred = Add("p100");
    Listener& fifty = Add("p50");
    SetPriority(five, 5);
    SetPriority(fifty, 50);
    // Never set by the test: 100 is what a listener gets when it signs on by itself.
    EXPECT_EQ(hundred.priority, 100);

    StepFrames(2);  // the second frame holds a fixed step
    calls.clear();
    five.times.clear();
    // Three frames of 1/60 s make 0.050 s, room for two fixed steps of 0.02 s, while two frames
    // make 0.033 s, room for one. The second fixed step therefore falls into this frame.
    StepFrames(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p5.fixed", "p50.fixed", "p100.fixed", "p5.update", "p50.update",
                                        "p100.update", "p5.late", "p50.late", "p100.late"}));
    // Asserted, because the three reads below would run past the end of a shorter list.
    ASSERT_EQ(five.times.size(), 3u);
    EXPECT_FLOAT_EQ(five.times[0], 0.02f);
    EXPECT_FLOAT_EQ(five.times[1], 1.0f / 60);
    EXPECT_FLOAT_EQ(five.times[2], 1.0f / 60);
}

TEST_F(Dispatcher, EnablingTwiceListsOnceAndDisablingSignsOff) {
    Listener& listener = Add("a");
    MonoManager::VInstance()->Register(&listener, 7);  // already listed: priority stays
    EXPECT_EQ(listener.priority, 100);
    StepFrames(1);
    // A listener listed twice would be counted twice here.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.update"), 1);

    listener.SetEnabled(false);
    calls.clear();
    StepFrames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Dispatcher, DisablingAfterTheDispatcherIsGoneDoesNotMakeANewOne) {
    Listener& listener = Add("a");
    engine::Destroy(MonoManager::VInstance()->Object());
    StepFrames(1);
    ASSERT_FALSE(MonoManager::isAlive);
    // Disabling signs off and enabling signs on, and both look for the dispatcher; neither may
    // bring one back after it has been destroyed.
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    EXPECT_TRUE(Scene().FindComponents<MonoManager>(true).empty());
}

}  // namespace
