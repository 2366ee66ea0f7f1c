#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "src/level/game_manager.h"
#include "src/ui/confetti/confetti_panel.h"
#include "src/ui/confetti/register_confetti_components.h"
#include "src/ui/hole_mask/circle_image.h"
#include "src/ui/hole_mask/hole_mask_panel.h"
#include "src/ui/hole_mask/register_hole_mask_components.h"
#include "src/ui/result/victory_panel.h"
#include "src/ui/widgets/shake_button.h"
#include "tests/ui/result/result_fixture.h"

namespace {

using VellFramework::VictoryPanel;

class VictoryPanelTest : public result_test::ResultFlow {
protected:
    VictoryPanel& ShowVictory() {
        VictoryPanel* panel = ui->ShowPanel<VictoryPanel>();
        EXPECT_TRUE(panel);
        return *panel;
    }
};

TEST_F(VictoryPanelTest, ShowingPlacesBannerAndButtonOffScreenAndSlidesThemInWithAnOvershoot) {
    VictoryPanel& panel = ShowVictory();
    engine::Button& button = *panel.ContinueButton_Btn();
    engine::Image& banner = *panel.VictoryBanner_Ima();
    EXPECT_TRUE(panel.isShowing());
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(RectOf(banner).AnchoredPosition(), engine::Vector2(0, 289));
    EXPECT_EQ(RectOf(button).AnchoredPosition(), engine::Vector2(0, -208));
    EXPECT_EQ(button.GetTransform().LocalScale(), engine::Vector3(1, 1, 1));

    float lowestBanner = 289;
    float highestButton = -208;
    for (int frame = 0; frame < 29; ++frame) {  // just short of 0.5 s
        StepFrames(1);
        lowestBanner = std::min(lowestBanner, Y(banner));
        highestButton = std::max(highestButton, Y(button));
    }
    EXPECT_NE(Y(banner), 0.0f);
    EXPECT_LT(lowestBanner, -1.0f);
    EXPECT_GT(highestButton, 216.0f);
    StepFrames(2);
    EXPECT_EQ(RectOf(banner).AnchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(RectOf(button).AnchoredPosition(), engine::Vector2(0, 215));
}

// Nothing is paid at the panel, so nothing is counted on it: the award group stays as its template has it.
TEST_F(VictoryPanelTest, AwardGroupKeepsWhatTheTemplateHoldsWhateverTheLevelBroughtIn) {
    auto& money = VellFramework::GameManager::VInstance()->coinNumber;
    money.SetValue(120);
    money.SetValue(20);
    VictoryPanel& panel = ShowVictory();
    EXPECT_TRUE(panel.Award_Rec()->Object().ActiveSelf());
    EXPECT_EQ(panel.CoinNumber_Tex()->text, "+100");
    EXPECT_EQ(money.Value(), 20);
}

TEST_F(VictoryPanelTest, FinishedRoomGetsConfettiThenAnIrisClosingOnItAndOpeningOnTheNextLevel) {
    RegisterConfettiComponents();
    RegisterHoleMaskComponents();
    WriteContent("templates/ConfettiPanel.json", R"({"name": "ConfettiPanel", "rectTransform": {},
        "components": [{"type": "ConfettiPanel"}]})");
    WriteContent("templates/HoleMask.json", R"({"name": "HoleMask",
        "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "HoleMaskPanel"}],
        "children": [{"name": "HoleMask", "rectTransform": {"sizeDelta": [3200, 3200]},
                      "components": [{"type": "CircleImage", "fill": false, "thickness": 0}]}]})");
    Levels().currentLevel->roomFinished = true;
    VictoryPanel& panel = ShowVictory();
    VellFramework::ConfettiPanel* confetti = nullptr;
    ASSERT_TRUE(ui->GetPanel(confetti));
    EXPECT_TRUE(confetti->isShowing());
    StepFrames(40);

    panel.OnContinueButtonBtnClick();
    ASSERT_TRUE(HoleMaskPanel::Instance());
    const auto& ring =
        *HoleMaskPanel::Instance()->GetTransform().Find("HoleMask")->Object().GetComponent<CircleImage>();
    StepFrames(28);
    const float closed = static_cast<const engine::RectTransform&>(ring.GetTransform()).SizeDelta().x * 0.5f;
    EXPECT_GT(ring.thickness, 0.8f * closed) << "nearly closed as the banner leaves";
    EXPECT_EQ(LevelOnShow(), "Level1");
    StepFrames(4);
    EXPECT_EQ(LevelOnShow(), "Level2");
    EXPECT_FALSE(confetti->isShowing());
    EXPECT_FALSE(Levels().currentLevel->roomFinished);
    StepFrames(40);
    EXPECT_EQ(ring.thickness, 0.0f) << "open on the next level";
}

TEST_F(VictoryPanelTest, ContinueClickedTwiceQuicklyCompletesTheLevelOnceAndShowsTheNext) {
    VictoryPanel& panel = ShowVictory();
    engine::Button& button = *panel.ContinueButton_Btn();
    StepFrames(45);  // in place, shaking
    ASSERT_NE(button.GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    const engine::Vector2 centre = Centre(button);
    const int shownBefore = LevelsShown();

    Tap(centre);
    EXPECT_FALSE(button.interactable);
    ASSERT_FALSE(events.RaycastAll(centre).empty());
    EXPECT_EQ(events.RaycastAll(centre).front().gameObject.Get(), &button.Object());
    Tap(centre);

    StepFrames(35);  // the banner leaves over 0.5 s
    EXPECT_FALSE(panel.isShowing());
    EXPECT_EQ(Levels().levelNumber(), 2);
    EXPECT_EQ(LevelOnShow(), "Level2");
    EXPECT_EQ(LevelsShown(), shownBefore + 1);
    EXPECT_EQ(button.GetTransform().Rotation(), engine::Quaternion::Identity());
    StepFrames(60);
    EXPECT_EQ(Levels().levelNumber(), 2);
}

TEST_F(VictoryPanelTest,
       HidingThroughTheManagerCompletesTheLevelAndACutShortClosingLeavesTheNextShowingAlone) {
    VictoryPanel& panel = ShowVictory();
    StepFrames(40);
    panel.OnContinueButtonBtnClick();
    StepFrames(6);  // the banner is on its way out

    ui->HidePanel<VictoryPanel>();
    EXPECT_FALSE(panel.isShowing());
    EXPECT_EQ(Levels().levelNumber(), 2);
    EXPECT_EQ(LevelOnShow(), "Level2");

    EXPECT_EQ(&ShowVictory(), &panel);
    EXPECT_EQ(Y(*panel.VictoryBanner_Ima()), 289.0f);
    EXPECT_EQ(panel.ContinueButton_Btn()->GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(panel.ContinueButton_Btn()->interactable);
    StepFrames(60);
    EXPECT_TRUE(panel.isShowing());
    EXPECT_EQ(Y(*panel.VictoryBanner_Ima()), 0.0f);
    EXPECT_EQ(Levels().levelNumber(), 2);
}

}  // namespace
