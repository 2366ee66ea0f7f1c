/*
 * Checks that the coin counter shows the game's money as text, from its opening until it is
 * destroyed. The money is set before the panel is shown as well as after, so both the first
 * reading and the later change notices are covered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene/ref.h"
#include "tests/ui/coins/coins_fixture.h"

namespace {

using CoinCounter = coins_test::CoinsFixture;

TEST_F(CoinCounter, TextFollowsEveryChangeOfTheMoney) {
    Game().coinNumber.SetValue(40);
    VellFramework::CoinPanel* panel = Manager().ShowPanel<VellFramework::CoinPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CoinNumber_Text()->text, "40");

    // Covers zero, a negative amount and the largest 32-bit value.
    for (const std::int32_t money : {125, 0, -7, 2147483647}) {
        Game().coinNumber.SetValue(money);
        EXPECT_EQ(panel->CoinNumber_Text()->text, std::to_string(money));
        EXPECT_EQ(Game().coinNumber.Value(), money);
    }
    EXPECT_EQ(panel->CoinTran(), &panel->CoinIcon_Image()->GetTransform());
}

TEST_F(CoinCounter, ADestroyedCounterNoLongerFollowsTheMoney) {
    // Held as a Ref, which turns false once the panel is destroyed, where a raw pointer would
    // dangle.
    const engine::Ref<VellFramework::CoinPanel> panel = Manager().ShowPanel<VellFramework::CoinPanel>();
    Manager().HidePanel<VellFramework::CoinPanel>(true);
    StepFrames(1);
    ASSERT_FALSE(panel);

    Game().coinNumber.SetValue(30);
    EXPECT_EQ(Game().coinNumber.Value(), 30);
}

}  // namespace
