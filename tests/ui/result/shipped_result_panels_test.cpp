/*
 * Instantiates the victory and fail panel templates directly under a scaled canvas, without the
 * panel manager, so neither panel is shown and no opening animation moves the widgets. The tests
 * check that the accessors find their widgets in the templates. For the victory panel they also
 * place banner and button by hand at both ends of their travel and compare the edges with the
 * screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "src/core/mono_singleton.h"
#include "src/pools/res_manager.h"
#include "src/ui/result/fail_panel.h"
#include "src/ui/result/register_result_components.h"
#include "src/ui/result/victory_panel.h"
#include "src/ui/widgets/register_widgets_components.h"
#include "src/ui/widgets/shake_button.h"
#include "tests/support/ui_fixture.h"

namespace {

// The game's own panel templates on a phone-sized screen under the game's canvas settings.
class ShippedResultPanels : public ui_test::UiFixture {
protected:
    // The widget and result components are registered before Make instantiates a template that
    // names them. A match of 0.5 lets the canvas scale follow width and height equally.
    ShippedResultPanels() {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterWidgetsComponents();
        RegisterResultComponents();
        engine::Canvas& ui = AddCanvas("[UI]");
        engine::CanvasScaler& scaler = ui.Object().AddComponent<engine::CanvasScaler>();
        scaler.matchWidthOrHeight = 0.5f;
        canvas = &ui;
    }

    template <class Panel>
    Panel& Make(const char* key) {
        // Loads through the game's own resource manager, so the key is resolved as it is in play.
        const std::shared_ptr<engine::Template> source =
            VellFramework::ResManager::VInstance()->Load<engine::Template>(key);
        EXPECT_TRUE(source) << key;
        // A missing template leaves this null instead of being dereferenced; the check above has
        // already recorded the failure.
        engine::SceneObject* made =
            source ? engine::Instantiate(*source, &canvas->GetTransform(), true) : nullptr;
        Panel* panel = made ? made->GetComponent<Panel>() : nullptr;
        EXPECT_TRUE(panel) << key;
        // The function has to return a reference, so after a failure it adds a bare panel to the
        // canvas. The test is already marked as failed and can run on to its own checks.
        return panel ? *panel : canvas->Object().AddComponent<Panel>();
    }

    // Where a widget's rectangle lies against the screen's height.
    static float Bottom(const engine::Component& widget) {
        // Corner 0 is the lower left one and corner 2, used by Top, the upper right one, both in
        // screen pixels measured from the bottom.
        return static_cast<engine::RectTransform&>(widget.GetTransform()).GetWorldCorners()[0].y;
    }
    static float Top(const engine::Component& widget) {
        return static_cast<engine::RectTransform&>(widget.GetTransform()).GetWorldCorners()[2].y;
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(ShippedResultPanels, VictoryPanelHasEveryWidgetAndItsRestingAndWaitingPlaces) {
    VellFramework::VictoryPanel& panel = Make<VellFramework::VictoryPanel>("VictoryPanel");
    EXPECT_TRUE(panel.PanelBG_Ima());
    ASSERT_TRUE(panel.ContinueButton_Btn());
    // The button must carry the shake component as well, which no accessor of the panel would
    // reveal if it were missing.
    EXPECT_TRUE(panel.ContinueButton_Btn()->GetComponent<ShakeButton>());
    EXPECT_TRUE(panel.ContinueText_Tex());
    ASSERT_TRUE(panel.Award_Rec());
    EXPECT_FALSE(panel.Award_Rec()->Object().ActiveSelf()) << "no coins shown that the game does not pay";
    EXPECT_TRUE(panel.Coin_Rec());
    EXPECT_TRUE(panel.CoinBG_Ima());
    EXPECT_TRUE(panel.CoinIcon_Ima());
    EXPECT_TRUE(panel.CoinNumber_Tex());
    ASSERT_TRUE(panel.VictoryBanner_Ima());
    EXPECT_TRUE(panel.VictoryText_Tex());

    auto& banner = static_cast<engine::RectTransform&>(panel.VictoryBanner_Ima()->GetTransform());
    auto& button = static_cast<engine::RectTransform&>(panel.ContinueButton_Btn()->GetTransform());
    // The screen's height in pixels, the unit in which Top and Bottom answer.
    const float screenTop = 1920;
    // The resting places: banner and button lie within the screen, and the button's upper edge
    // stays below the award so the two do not overlap.
    banner.SetAnchoredPosition({0, 0});
    button.SetAnchoredPosition({0, 215});
    EXPECT_LE(Top(banner), screenTop);
    EXPECT_GE(Bottom(button), 0.0f);
    EXPECT_LT(Top(button), Bottom(*panel.Award_Rec()));
    // The waiting places: the banner's lower edge is at or above the top of the screen and the
    // button's upper edge at or below the bottom, so neither can be seen before it slides in.
    banner.SetAnchoredPosition({0, 289});
    button.SetAnchoredPosition({0, -208});
    EXPECT_GE(Bottom(banner), screenTop);
    EXPECT_LE(Top(button), 0.0f);
}

// The fail panel's widgets grow in place instead of sliding in, so there are no outside positions
// to check here, just that the widgets are found.
TEST_F(ShippedResultPanels, FailPanelHasEveryWidget) {
    VellFramework::FailPanel& panel = Make<VellFramework::FailPanel>("FailPanel");
    EXPECT_TRUE(panel.PanelBG_Ima());
    EXPECT_TRUE(panel.RestartButton_Btn());
    EXPECT_TRUE(panel.RestartText_Tex());
    EXPECT_TRUE(panel.FailBanner_Ima());
    EXPECT_TRUE(panel.FailText_Tex());
}

}  // namespace
