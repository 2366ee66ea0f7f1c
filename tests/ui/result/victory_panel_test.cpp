/*
 * Drives the victory panel through its life on a virtual clock: showing it, letting the banner and
 * button slide in, continuing, and hiding it from outside. Frames are stepped by hand, so the
 * frame counts are tied to the animation lengths: 30 frames are 0.5 s, and a changed duration
 * means changed counts here. Continuing runs in a fixed order, with the panel leaving, the iris
 * closing, the level changing and the iris opening. The tests share one panel object between
 * showings, so they also check that nothing of an earlier showing remains.
 */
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
    // The pointer is dereferenced even when the expectation fails, so a panel that cannot be shown
    // stops the run here instead of failing one check.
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

    // Both trackers begin at the off-screen start positions, so only movement past the resting
    // places can satisfy the overshoot checks: the banner must dip below 0 and the button must
    // rise above 215.
    float lowestBanner = 289;
    float highestButton = -208;
    for (int frame = 0; frame < 29; ++frame) {  // just short of 0.5 s
        StepFrames(1);
        lowestBanner = std::min(lowestBanner, Y(banner));
        highestButton = std::max(highestButton, Y(button));
    }
    // At 29 frames (0.483 s) the slide is still running. The two extra frames below carry it past
    // 0.5 s, where the positions must be exact and not merely close.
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
    // The balance moves before the panel is shown and must still be 20 afterwards, which proves
    // that showing the panel neither pays nor takes coins.
    money.SetValue(120);
    money.SetValue(20);
    VictoryPanel& panel = ShowVictory();
    EXPECT_TRUE(panel.Award_Rec()->Object().ActiveSelf());
    EXPECT_EQ(panel.CoinNumber_Tex()->text, "+100");
    EXPECT_EQ(money.Value(), 20);
}

// Continuing takes the whole panel away first; only then does the iris close, on the room alone, and
// the next level opens through it. A finished room's confetti falls until the next room is on show.
TEST_F(VictoryPanelTest, ThePanelLeavesWholeThenTheIrisClosesOnTheRoomAndOpensOnTheNextLevel) {
    RegisterConfettiComponents();
    WriteContent("templates/ConfettiPanel.json", R"({"name": "ConfettiPanel", "rectTransform": {},
        "components": [{"type": "ConfettiPanel"}]})");
    for (const bool roomFinished : {false, true}) {
        SCOPED_TRACE(roomFinished ? "the room finished" : "a level of the same room");
        // The flag is set before the panel is shown because the confetti is checked straight after
        // showing, with no frame in between.
        Levels().currentLevel->roomFinished = roomFinished;
        // The second pass continues from the level the first one reached, so the expected name
        // depends on what is on show: Level2 on the first pass, Level3 on the second.
        const std::string next = LevelOnShow() == "Level1" ? "Level2" : "Level3";
        VictoryPanel& panel = ShowVictory();
        VellFramework::ConfettiPanel* confetti = nullptr;
        // The && keeps the pointer from being used when there is no such panel; a missing panel
        // counts as not showing.
        EXPECT_EQ(ui->GetPanel(confetti) && confetti->isShowing(), roomFinished);
        engine::Image& backdrop = *panel.PanelBG_Ima();
        engine::Transform& award = *panel.Award_Rec();
        StepFrames(40);
        EXPECT_FLOAT_EQ(backdrop.color.a, 0.8f) << "the template's dim";

        panel.OnContinueButtonBtnClick();
        // Leaving takes 30 frames, so frame 31 is the first moment when the panel is gone and the
        // iris has barely begun.
        StepFrames(31);
        EXPECT_EQ(award.LocalScale(), engine::Vector3(0, 0, 0));
        EXPECT_FLOAT_EQ(backdrop.color.a, 0.0f);
        EXPECT_EQ(Y(*panel.VictoryBanner_Ima()), 289.0f);
        ASSERT_TRUE(HoleMaskPanel::Instance());
        const auto& ring =
            *HoleMaskPanel::Instance()->GetTransform().Find("HoleMask")->Object().GetComponent<CircleImage>();
        EXPECT_LT(ring.thickness, 200.0f) << "the iris only starts once the panel is gone";

        // This is frame 58 after the click, just before the iris closes at about frame 60. The old
        // level must still be on show, because a change any earlier would be seen through the
        // opening.
        StepFrames(27);
        // The ring fills its whole circle when its thickness equals its radius, which is half its
        // width.
        const float closed =
            static_cast<const engine::RectTransform&>(ring.GetTransform()).SizeDelta().x * 0.5f;
        EXPECT_GT(ring.thickness, 0.8f * closed) << "nearly closed, on the level just won";
        EXPECT_NE(LevelOnShow(), next);
        // Frame 62 is past the full closing, so the level has changed and both panels are gone.
        StepFrames(4);
        EXPECT_EQ(LevelOnShow(), next);
        EXPECT_FALSE(panel.isShowing());
        EXPECT_FALSE(ui->GetPanel(confetti) && confetti->isShowing());
        StepFrames(40);
        EXPECT_EQ(ring.thickness, 0.0f) << "open on the next level";
    }
    // Shown again, the panel has its award and its dim back.
    VictoryPanel& again = ShowVictory();
    // The last continue left the award at scale 0 and the backdrop at alpha 0. No frame is stepped
    // here, so showing itself must restore them.
    EXPECT_EQ(again.Award_Rec()->LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(again.PanelBG_Ima()->color.a, 0.8f);
}

TEST_F(VictoryPanelTest, ContinueClickedTwiceQuicklyCompletesTheLevelOnceAndShowsTheNext) {
    VictoryPanel& panel = ShowVictory();
    engine::Button& button = *panel.ContinueButton_Btn();
    StepFrames(45);  // in place, shaking
    ASSERT_NE(button.GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    // The point is taken once and used for both taps, since the shaking changes the button's
    // transform from frame to frame.
    const engine::Vector2 centre = Centre(button);
    const int shownBefore = LevelsShown();

    Tap(centre);
    EXPECT_FALSE(button.interactable);
    // The list must not be empty before front() is read. The button still being topmost matters:
    // the second tap does reach it, and is refused because it is not interactable.
    ASSERT_FALSE(events.RaycastAll(centre).empty());
    EXPECT_EQ(events.RaycastAll(centre).front().gameObject.Get(), &button.Object());
    Tap(centre);

    StepFrames(65);  // the panel leaves over 0.5 s, then the iris closes over 0.5 s
    EXPECT_FALSE(panel.isShowing());
    EXPECT_EQ(Levels().levelNumber(), 2);
    EXPECT_EQ(LevelOnShow(), "Level2");
    EXPECT_EQ(LevelsShown(), shownBefore + 1);
    EXPECT_EQ(button.GetTransform().Rotation(), engine::Quaternion::Identity());
    // Another second passes so that a second completion arriving late would show up as level 3.
    StepFrames(60);
    EXPECT_EQ(Levels().levelNumber(), 2);
}

TEST_F(VictoryPanelTest,
       HidingThroughTheManagerCompletesTheLevelAndACutShortClosingLeavesTheNextShowingAlone) {
    VictoryPanel& panel = ShowVictory();
    StepFrames(40);
    panel.OnContinueButtonBtnClick();
    StepFrames(6);  // the banner is on its way out

    // No frame is stepped after hiding, so the level has to be completed within the call itself
    // and not by the animation that was cut short.
    ui->HidePanel<VictoryPanel>();
    EXPECT_FALSE(panel.isShowing());
    EXPECT_EQ(Levels().levelNumber(), 2);
    EXPECT_EQ(LevelOnShow(), "Level2");

    EXPECT_EQ(&ShowVictory(), &panel);
    EXPECT_EQ(Y(*panel.VictoryBanner_Ima()), 289.0f);
    EXPECT_EQ(panel.ContinueButton_Btn()->GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(panel.ContinueButton_Btn()->interactable);
    // The interrupted leaving had 24 of its 30 frames left. Stepping 60 gives any leftover of it
    // time to hide this new showing or complete another level.
    StepFrames(60);
    EXPECT_TRUE(panel.isShowing());
    EXPECT_EQ(Y(*panel.VictoryBanner_Ima()), 0.0f);
    EXPECT_EQ(Levels().levelNumber(), 2);

    // Hidden while leaving or while the iris closes: one level completed, and the iris open on the next.
    int level = 2;
    // Frame 6 falls within the panel's leaving; frame 40 is 10 frames into the iris closing.
    for (const int framesIn : {6, 40}) {
        SCOPED_TRACE(framesIn);
        ShowVictory();
        StepFrames(40);
        panel.OnContinueButtonBtnClick();
        StepFrames(framesIn);
        ui->HidePanel<VictoryPanel>();
        EXPECT_EQ(Levels().levelNumber(), ++level);
        StepFrames(90);
        EXPECT_EQ(Levels().levelNumber(), level);
        const auto* mask = HoleMaskPanel::Instance();
        // A mask that was not created covers nothing, so it counts as open.
        EXPECT_TRUE(!mask ||
                    mask->GetTransform().Find("HoleMask")->Object().GetComponent<CircleImage>()->thickness ==
                        0.0f);
    }
}

}  // namespace
