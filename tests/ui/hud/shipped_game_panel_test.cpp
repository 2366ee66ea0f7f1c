/*
 * Shows the game panel from the shipped content through the panel manager and checks that its
 * template and the panel code still agree. The fixture registers the HUD, switch and widget
 * components first, because the template can carry them only once their types are known. The test
 * then asks the panel's accessors for their widgets, where a null means that a path in the
 * template no longer matches, and ends with the closed state of the settings holders.
 */
#include <gtest/gtest.h>

#include "src/core/mono_singleton.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/hud/game_panel.h"
#include "src/ui/hud/register_hud_components.h"
#include "src/ui/switches/audio_btn_ui.h"
#include "src/ui/switches/register_switches_components.h"
#include "src/ui/switches/vibrator_btn_ui.h"
#include "src/ui/widgets/register_widgets_components.h"
#include "tests/support/ui_fixture.h"

namespace {

using VellFramework::GamePanel;

class ShippedGamePanel : public ui_test::UiFixture {
protected:
    // The registry is reset before any manager exists here, so singletons left by an earlier test
    // are not picked up.
    ShippedGamePanel() : UiFixture(test_support::Content::Shipped) {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterHudComponents();
        RegisterSwitchesComponents();
        RegisterWidgetsComponents();
    }
};

TEST_F(ShippedGamePanel, EveryWidgetPathResolvesAndTheHoldersCarryTheSwitches) {
    auto& ui = AddCanvas("[UI]").Object().AddComponent<VellFramework::UIManager>();
    GamePanel* panel = ui.ShowPanel<GamePanel>();
    ASSERT_NE(panel, nullptr);

    EXPECT_NE(panel->SliderToStart_Rec(), nullptr);
    EXPECT_NE(panel->Hand_Ima(), nullptr);
    EXPECT_NE(panel->AudioBtnBG_Ima(), nullptr);
    EXPECT_NE(panel->VibratorBtnBG_Ima(), nullptr);
    EXPECT_NE(panel->SettingBtn_Ima(), nullptr);
    EXPECT_NE(panel->Set_Btn(), nullptr);
    EXPECT_NE(panel->LevelNumber_Tex(), nullptr);
    EXPECT_NE(panel->RateOfProgressBG_Ima(), nullptr);
    // A fatal check, because the next line reads the image's type through this pointer.
    ASSERT_NE(panel->RateOfProgress_Ima(), nullptr);
    EXPECT_EQ(panel->RateOfProgress_Ima()->type, engine::ImageType::Filled);
    EXPECT_NE(panel->Room_Ima(), nullptr);
    EXPECT_NE(panel->RateOfProgressText_Tex(), nullptr);
    EXPECT_NE(panel->PreviewRoomBG_Ima(), nullptr);
    EXPECT_NE(panel->PreviewRoom_Ima(), nullptr);

    // The settings start closed, with each switch inside its holder.
    ASSERT_NE(panel->AudioBtnBG_Ima(), nullptr);
    ASSERT_NE(panel->VibratorBtnBG_Ima(), nullptr);
    EXPECT_FALSE(panel->AudioBtnBG_Ima()->Object().ActiveSelf());
    EXPECT_FALSE(panel->VibratorBtnBG_Ima()->Object().ActiveSelf());
    // The holders are inactive at this point, so the search passes true to take in inactive
    // objects as well.
    EXPECT_NE(panel->AudioBtnBG_Ima()->GetComponentInChildren<AudioBtnUI>(true), nullptr);
    EXPECT_NE(panel->VibratorBtnBG_Ima()->GetComponentInChildren<VibratorBtnUI>(true), nullptr);
}

}  // namespace
