/*
 * Checks that the coin templates in the fixture's default content fit the code that uses them. The
 * fixture registers both the coins and the widgets component types, then adds a UIManager that
 * creates the panels. The single test looks up each widget the panels expose, then sends one
 * payment through the flight layer and reads the result from the counter's text.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "src/core/mono_singleton.h"
#include "src/level/game_manager.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/coins/coin_panel.h"
#include "src/ui/coins/coin_tween_panel.h"
#include "src/ui/coins/register_coins_components.h"
#include "src/ui/widgets/register_widgets_components.h"
#include "tests/support/ui_fixture.h"

namespace {

using VellFramework::CoinPanel;
using VellFramework::CoinTweenPanel;
using VellFramework::UIManager;

class ShippedCoinTemplates : public ui_test::UiFixture {
protected:
    ShippedCoinTemplates() {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterCoinsComponents();
        RegisterWidgetsComponents();
        AddCanvas("[UI]").Object().AddComponent<UIManager>();
    }
};

TEST_F(ShippedCoinTemplates, PanelsFindEveryWidgetAndACoinFlightReachesTheCounter) {
    CoinPanel* counter = UIManager::VInstance()->ShowPanel<CoinPanel>();
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(counter->CoinNumberBg_Image(), nullptr);
    EXPECT_NE(counter->CoinIcon_Image(), nullptr);
    EXPECT_NE(counter->CoinNumber_Text(), nullptr);
    EXPECT_NE(counter->DiamondNumberBg_Image(), nullptr);
    EXPECT_NE(counter->DiamondIcon_Image(), nullptr);
    EXPECT_NE(counter->DiamondNumber_Text(), nullptr);

    CoinTweenPanel* layer = UIManager::VInstance()->ShowPanel<CoinTweenPanel>();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->Coins_RectTransform(), nullptr);
    EXPECT_NE(layer->BezierControlPoint_RectTransform(), nullptr);
    EXPECT_NE(layer->TempRect_RectTransform(), nullptr);
    ASSERT_NE(layer->coinTweenTemplate, nullptr);
    // Five coins exist before any flight; the same count after ShowCoins means a flight of three
    // adds none.
    EXPECT_EQ(layer->coinTweens.size(), 5u);
    StepFrames(1);

    VellFramework::GameManager& game = *VellFramework::GameManager::VInstance();
    // Starting from zero makes the final label equal to the sum of the amounts handed to the
    // callback below, which is 120 however it is split among the three coins.
    game.coinNumber.SetValue(0);
    int completions = 0;
    layer->ShowCoins(
        engine::Vector2{0, -300}, nullptr, 120, 3,
        [&game](std::int32_t coin) { game.coinNumber.SetValue(game.coinNumber.Value() + coin); },
        [&completions] { ++completions; });
    EXPECT_EQ(layer->coinTweens.size(), 5u);
    // At 60 frames a second this is 1.5 seconds, enough for the whole flight to land.
    StepFrames(90);
    EXPECT_EQ(counter->CoinNumber_Text()->text, "120");
    EXPECT_EQ(completions, 1);
}

}  // namespace
