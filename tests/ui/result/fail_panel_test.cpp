/*
 * Drives the fail panel on the result fixture: its opening animation first, then restarting
 * through real taps on the button. Time moves only by stepped frames, so the frame counts decide
 * which part of an animation a check sees.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "src/ui/result/fail_panel.h"
#include "tests/ui/result/result_fixture.h"

namespace {

using VellFramework::FailPanel;

class FailPanelTest : public result_test::ResultFlow {};

TEST_F(FailPanelTest, ShowingDarkensTheScreenAndPopsUpBannerAndButton) {
    FailPanel& panel = *ui->ShowPanel<FailPanel>();
    engine::Image& shade = *panel.PanelBG_Ima();
    EXPECT_EQ(shade.color, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(panel.FailBanner_Ima()->GetTransform().LocalScale(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(panel.RestartButton_Btn()->GetTransform().LocalScale(), engine::Vector3(0, 0, 0));

    // The pop-up of banner and button is over by now, but the shade is still on its way to 0.6,
    // hence the range instead of an exact value.
    StepFrames(13);  // 0.2 s and a little
    EXPECT_EQ(panel.FailBanner_Ima()->GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(panel.RestartButton_Btn()->GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_GT(shade.color.a, 0.3f);
    EXPECT_LT(shade.color.a, 0.6f);
    StepFrames(6);
    EXPECT_EQ(shade.color, (engine::Color{0, 0, 0, 0.6f}));
}

TEST_F(FailPanelTest, EachRestartClickReloadsTheSameLevelWhenItsClosingEnds) {
    FailPanel& panel = *ui->ShowPanel<FailPanel>();
    // One frame more than the 19 after which the opening was found complete, so the button has its
    // full size when its centre is taken.
    StepFrames(20);
    const engine::Vector2 centre = Centre(*panel.RestartButton_Btn());
    const int shownBefore = LevelsShown();

    // Each tap starts a closing of its own, and each closing reloads the level when it ends. The
    // first ends within the next 10 frames and the second within the 4 after that, so the count
    // rises by one at each check.
    Tap(centre);
    Tap(centre);  // within the first click's 0.2 s closing
    StepFrames(10);
    EXPECT_FALSE(panel.isShowing());
    EXPECT_EQ(LevelsShown(), shownBefore + 1);
    StepFrames(4);
    EXPECT_EQ(LevelsShown(), shownBefore + 2);
    EXPECT_EQ(LevelOnShow(), "Level1");
    // Restarting must not advance the level number, however many reloads ran.
    EXPECT_EQ(Levels().levelNumber(), 1);
    EXPECT_EQ(panel.PanelBG_Ima()->color.a, 0.0f);
}

}  // namespace
