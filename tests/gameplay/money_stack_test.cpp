/*
 * Checks how the character's stack of bills grows, shrinks and keeps up with the money counter.
 * Some tests call PileUp and CostMoney directly, which change the stack at once, while others set
 * the counter and step frames to see the bills arrive one by one. InitialStack spawns its own
 * characters, because there the counter has to hold money before the character exists.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using gameplay_test::kBillHeight;

class MoneyStack : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        player = &SpawnPlayer();
        // Lets the character go through its first frame with an empty counter, so the tests start
        // from an empty stack.
        StepFrames(1);
    }

    // Asks the renderer and not the object, since a removed bill stays active for two seconds
    // while it is already hidden.
    static bool RendererOn(const SceneObject& bill) {
        return bill.GetComponent<engine::MeshRenderer>()->IsEnabled();
    }
    // Compares by the angle between the two, as quaternions of opposite sign stand for the same
    // rotation and would fail a comparison by members.
    static float Angle(const engine::Quaternion& a, const engine::Quaternion& b) {
        return engine::Quaternion::Angle(a, b);
    }

    PlayerController* player = nullptr;
};

TEST_F(MoneyStack, BillsStackAlongTheBillBelow) {
    player->PileUp("MoneyOnPeople");
    player->PileUp("MoneyOnPeople");
    ASSERT_EQ(player->pileUpObjs.size(), 2u);
    const engine::Transform& bottom = player->pileUpObjs[0]->GetTransform();
    const engine::Transform& second = player->pileUpObjs[1]->GetTransform();
    EXPECT_EQ(bottom.Parent(), player->pileUpParent.Get());
    EXPECT_EQ(second.Parent(), player->pileUpParent.Get());
    EXPECT_EQ(bottom.LocalPosition(), Vector3(0, kBillHeight / 2, 0));
    EXPECT_LT(Angle(bottom.LocalRotation(), engine::Quaternion::Euler(0, 90, 0)), 0.01f);
    // The second bill sits 0.1 further along the first one's own up direction, half of
    // objectHeight, while pileUpHeight below counts the full 0.2 for each bill and reaches 0.4.
    EXPECT_NEAR(Vector3::Distance(second.Position(), bottom.Position() + bottom.Up() * (kBillHeight / 2)), 0,
                1e-5f);
    EXPECT_LT(Angle(second.Rotation(), bottom.Rotation()), 0.01f);
    EXPECT_FLOAT_EQ(player->pileUpHeight, 2 * kBillHeight);

    // Each bill pops in from nothing to half size.
    EXPECT_EQ(second.LocalScale(), Vector3::Zero());
    StepSeconds(0.15f);
    EXPECT_EQ(second.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(MoneyStack, RemovedBillVanishesAtOnceAndReturnsTwoSecondsLater) {
    player->PileUp("MoneyOnPeople");
    player->PileUp("MoneyOnPeople");
    // Held separately because CostMoney takes the top bill out of pileUpObjs, and the test goes on
    // watching it.
    const engine::Ref<SceneObject> first = player->pileUpObjs[0];
    const engine::Ref<SceneObject> top = player->pileUpObjs[1];

    player->CostMoney();
    ASSERT_EQ(player->pileUpObjs.size(), 1u);
    EXPECT_EQ(player->pileUpObjs[0], first);
    EXPECT_FLOAT_EQ(player->pileUpHeight, kBillHeight);
    // Only the renderer goes off. The bill itself stays active, as it carries the CostMoney effect
    // as its child.
    EXPECT_FALSE(RendererOn(*top));
    EXPECT_TRUE(RendererOn(*first));
    ASSERT_EQ(top->GetTransform().ChildCount(), 1);
    const engine::Transform& effect = *top->GetTransform().GetChild(0);
    EXPECT_EQ(effect.Object().Name(), "CostMoney");
    // A world rotation: the effect faces 180 degrees although the bill it hangs on is itself
    // turned by 90.
    EXPECT_LT(Angle(effect.Rotation(), engine::Quaternion::Euler(0, 180, 0)), 0.01f);

    // The two steps lie on either side of the two seconds: still active at 1.9 s, back in the pool
    // at 2.1 s.
    StepSeconds(1.9f);
    EXPECT_TRUE(top->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(top->ActiveSelf());
    EXPECT_FALSE(effect.Object().ActiveSelf());

    // Back from the pool, the bill shows again on top of the stack.
    player->PileUp("MoneyOnPeople");
    // The pool hands out the very object that was hidden, so its renderer must have been switched
    // on again.
    EXPECT_EQ(player->pileUpObjs.back(), top);
    EXPECT_TRUE(RendererOn(*top));
}

TEST_F(MoneyStack, EmptiedStackStartsAgainAtTheAnchor) {
    player->PileUp("MoneyOnPeople");
    player->PileUp("MoneyOnPeople");
    player->CostMoney();
    player->CostMoney();
    player->CostMoney();  // nothing left to take
    EXPECT_TRUE(player->pileUpObjs.empty());
    // The third call must leave the height alone; one more subtraction would make it -0.2.
    EXPECT_FLOAT_EQ(player->pileUpHeight, 0);

    player->PileUp("MoneyOnPeople");
    // At 0.1 above the anchor again, as for a first bill, and not above one that has been taken
    // away.
    EXPECT_EQ(player->pileUpObjs[0]->GetTransform().LocalPosition(), Vector3(0, kBillHeight / 2, 0));
}

TEST_F(MoneyStack, CounterChangesPlayOutAtMostOneBillPerFrame) {
    SetCounter(150);
    std::size_t previous = 0;
    for (int frame = 0; frame < 10; ++frame) {
        StepFrames(1);
        EXPECT_LE(player->pileUpObjs.size(), previous + 1);
        previous = player->pileUpObjs.size();
    }
    // 150 is three bills of 50, which fit easily into ten frames.
    EXPECT_EQ(previous, 3u);

    Game().CostMoney(30);
    StepFrames(3);
    EXPECT_EQ(Counter(), 120);
    // The change of 30 takes one bill from the three. A character spawned with 120 would get
    // three, so the stack depends on the steps taken and not just on the amount held.
    EXPECT_EQ(player->pileUpObjs.size(), 2u);
}

class InitialStack : public gameplay_test::GameplayFixture {};

TEST_F(InitialStack, StacksABillForEveryBillsWorthOfMoneyHeld) {
    struct Case {
        int money;
        std::size_t bills;
    };
    // A started 50 counts as a whole bill: 50 gives one, 51 gives two and 120 gives three.
    for (const Case& c : {Case{0, 0}, Case{50, 1}, Case{51, 2}, Case{120, 3}}) {
        SCOPED_TRACE(c.money);
        // With no level on show the change itself adds no bills, so what is counted below comes
        // from the money held when the character is made.
        VellFramework::LevelManager::VInstance()->currentLevel = nullptr;
        SetCounter(c.money);
        StepFrames(1);
        VellFramework::LevelManager::VInstance()->currentLevel = level;

        PlayerController& player = SpawnPlayer();
        StepFrames(1);
        // A bill at a time, at the ends of frames: the stack is still growing after the first frame.
        EXPECT_LE(player.pileUpObjs.size(), 2u);
        StepFrames(5);
        EXPECT_EQ(player.pileUpObjs.size(), c.bills);
        // Gone before the next case sets the counter, so just one character is there to react to
        // it.
        engine::Destroy(player.Object());
        StepFrames(1);
    }
}

TEST_F(InitialStack, ANewLevelStartsWithAnEmptyStack) {
    // As when a level is shown: the character is made, then the counter is set to 0 in the same frame.
    VellFramework::LevelManager::VInstance()->currentLevel = nullptr;
    SetCounter(150);
    VellFramework::LevelManager::VInstance()->currentLevel = level;
    PlayerController& player = SpawnPlayer();
    SetCounter(0);
    // Long enough for the three bills that 150 is worth to show up, had they not been dropped with
    // the money.
    StepFrames(5);
    EXPECT_TRUE(player.pileUpObjs.empty());
    EXPECT_EQ(Counter(), 0);
}

}  // namespace
