/*
 * Takes objects from a class pool and gives them back, both through the shared manager and on a
 * pool of its own. Widget counts its constructions and destructions, which tells a reused object
 * from a new one and a kept one from a dropped one. Objects travel as unique_ptr, so whoever holds
 * one owns it, and a give-back must move it in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "src/plain_pools/class_object_pool.h"
#include "src/plain_pools/class_object_pool_manager.h"

namespace {

// Counts its constructions and destructions, so tests see which objects are new and which are dropped.
struct Widget {
    // Shared by all widgets and so by all tests; SetUp puts both counters back to zero.
    static inline int made = 0;
    static inline int destroyed = 0;
    Widget() { ++made; }
    ~Widget() { ++destroyed; }
    // Without copies, each count stands for one object, and an address is enough to recognise it.
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
};

class PlainPool : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the counters are reset, because widgets destroyed while the manager is
        // emptied would otherwise count towards the new test.
        ClassObjectPoolManager::VInstance()->Dispose();
        Widget::made = 0;
        Widget::destroyed = 0;
    }
};

TEST_F(PlainPool, ManagerFillsTheClassPoolWithTwentyOnFirstUse) {
    ClassObjectPoolManager* pools = ClassObjectPoolManager::VInstance();
    std::vector<std::unique_ptr<Widget>> taken;
    taken.push_back(pools->GetClassObjectFromPool<Widget>());
    // The first take fills the pool with twenty and hands out one of them, leaving 19 for the loop
    // below. The take after those finds the pool empty and constructs number 21.
    EXPECT_EQ(Widget::made, 20);

    for (int i = 0; i < 19; ++i) {
        taken.push_back(pools->GetClassObjectFromPool<Widget>());
    }
    EXPECT_EQ(Widget::made, 20) << "the first twenty takes cost no construction";
    taken.push_back(pools->GetClassObjectFromPool<Widget>());
    EXPECT_EQ(Widget::made, 21);
    for (const auto& widget : taken) {
        EXPECT_NE(widget, nullptr);
    }
}

TEST_F(PlainPool, ManagerHandsOutWhatWasGivenBackLastAndDropsBeyondTwenty) {
    ClassObjectPoolManager* pools = ClassObjectPoolManager::VInstance();
    std::unique_ptr<Widget> first = pools->GetClassObjectFromPool<Widget>();
    std::unique_ptr<Widget> second = pools->GetClassObjectFromPool<Widget>();
    // Kept only to compare addresses, since the owning pointers are empty once they have been
    // moved.
    Widget* const firstAddress = first.get();
    Widget* const secondAddress = second.get();

    EXPECT_TRUE(pools->GiveBackClassObjectTomPool(std::move(first)));
    EXPECT_TRUE(pools->GiveBackClassObjectTomPool(std::move(second)));
    // The pool works last in, first out. The returned pointer is a temporary, so the widget is
    // destroyed at the end of this statement and doesn't go back to the pool.
    EXPECT_EQ(pools->GetClassObjectFromPool<Widget>().get(), secondAddress);
    EXPECT_EQ(pools->GetClassObjectFromPool<Widget>().get(), firstAddress);
    // Those two were destroyed by their takers just now; the pool went back to 18 idle. Fill it up.
    EXPECT_TRUE(pools->GiveBackClassObjectTomPool(std::make_unique<Widget>()));
    EXPECT_TRUE(pools->GiveBackClassObjectTomPool(std::make_unique<Widget>()));
    const int destroyedBefore = Widget::destroyed;
    // The two give-backs above brought the pool from 18 to its limit of 20, so this one is
    // refused. Ownership had already passed to the call, so the widget is destroyed and not
    // returned.
    EXPECT_FALSE(pools->GiveBackClassObjectTomPool(std::make_unique<Widget>()));
    EXPECT_EQ(Widget::destroyed, destroyedBefore + 1) << "a refused object is dropped";
    EXPECT_FALSE(pools->GiveBackClassObjectTomPool(std::unique_ptr<Widget>()));
}

TEST_F(PlainPool, CapacityAndCreationFollowMaxCount) {
    struct Case {
        int maxcount;
        int takes;         // with creation, before the give-backs
        int giveBacks;     // fresh objects handed in
        int expectedKept;  // give-backs the pool accepted
        int expectedIdle;
    };
    // The third row step by step: three takes empty the pool, two more construct new objects, and
    // the single give-back finds room, so one is kept and one is idle.
    const Case cases[] = {
        {3, 0, 2, 0, 3},   // full from the start
        {3, 2, 3, 2, 3},   // room for what was taken, no more
        {3, 5, 1, 1, 1},   // two of the five takes were new objects
        {0, 0, 4, 4, 4},   // 0: empty and unbounded
        {-2, 1, 4, 4, 4},  // negative: the same; the take made a new object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxcount " << c.maxcount << ", takes " << c.takes);
        ClassObjectPool<Widget> pool(c.maxcount);
        // Holds the taken objects until the row is done, so none is destroyed or handed in by
        // accident.
        std::vector<std::unique_ptr<Widget>> taken;
        for (int i = 0; i < c.takes; ++i) {
            taken.push_back(pool.Spawn(true));
            ASSERT_NE(taken.back(), nullptr);
        }
        int kept = 0;
        for (int i = 0; i < c.giveBacks; ++i) {
            kept += pool.DeSpawn(std::make_unique<Widget>()) ? 1 : 0;
        }
        EXPECT_EQ(kept, c.expectedKept);
        EXPECT_EQ(pool.IdleCount(), c.expectedIdle);
        // The balance also counts give-backs that were refused, so it can go below zero: the first
        // row ends at 0 - 2 = -2.
        EXPECT_EQ(pool.MoRecycleCount(), c.takes - c.giveBacks);
    }
}

TEST_F(PlainPool, SpawnWithoutCreationOnAnEmptyPoolGivesNothingAndCountsNothing) {
    ClassObjectPool<Widget> pool(1);
    std::unique_ptr<Widget> only = pool.Spawn(false);
    ASSERT_NE(only, nullptr);
    // The single object is out and creation is not allowed, so the result is null. The balance
    // stays at 1, because only a take that yields an object counts.
    EXPECT_EQ(pool.Spawn(false), nullptr);
    EXPECT_EQ(pool.MoRecycleCount(), 1);

    EXPECT_FALSE(pool.DeSpawn(nullptr));
    EXPECT_EQ(pool.MoRecycleCount(), 1) << "an empty give-back changes nothing";
    EXPECT_TRUE(pool.DeSpawn(std::move(only)));
    EXPECT_EQ(pool.MoRecycleCount(), 0);
    // The object given back just now can be taken again without creation.
    EXPECT_NE(pool.Spawn(false), nullptr);
}

}  // namespace
