/*
 * Shows the confetti panel from the fixture's default content and watches it run. One test checks
 * that it appears with its background; the other follows a single piece frame by frame to see it
 * fall and return to the top. Both get the panel through the UIManager that the constructor adds
 * after resetting the singletons.
 */
#include <gtest/gtest.h>

#include "src/core/mono_singleton.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/confetti/confetti_panel.h"
#include "src/ui/confetti/register_confetti_components.h"
#include "tests/support/ui_fixture.h"

namespace {

class ShippedConfettiPanel : public ui_test::UiFixture {
protected:
    ShippedConfettiPanel() {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterConfettiComponents();
        AddCanvas("[UI]").Object().AddComponent<VellFramework::UIManager>();
    }
};

TEST_F(ShippedConfettiPanel, ShowsWithItsBackground) {
    VellFramework::ConfettiPanel* panel =
        VellFramework::UIManager::VInstance()->ShowPanel<VellFramework::ConfettiPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isShowing());
    EXPECT_NE(panel->WhiteBG_Image(), nullptr);
}

TEST_F(ShippedConfettiPanel, PiecesFallThroughTheScreenAndComeBackAtTheTop) {
    VellFramework::ConfettiPanel* panel =
        VellFramework::UIManager::VInstance()->ShowPanel<VellFramework::ConfettiPanel>();
    ASSERT_NE(panel, nullptr);
    engine::Transform* confetti = panel->GetTransform().Find("Confetti");
    // A missing object or a short list of pieces ends the test here, before GetChild(0) is used.
    ASSERT_TRUE(confetti && confetti->ChildCount() > 10);
    auto& piece = static_cast<engine::RectTransform&>(*confetti->GetChild(0));
    const float height = static_cast<engine::RectTransform&>(*confetti).GetRect().height;
    StepFrames(1);
    float previous = piece.AnchoredPosition().y;
    bool fell = false;
    bool cameBack = false;
    // Ten seconds at 60 frames a second, time for a piece to cross the screen and wrap.
    for (int frame = 0; frame < 600; ++frame) {
        StepFrames(1);
        const float y = piece.AnchoredPosition().y;
        fell = fell || y < previous;
        // A rise of more than half the height within one frame is a jump back to the top, not a
        // drift in the fall.
        cameBack = cameBack || y > previous + height * 0.5f;
        EXPECT_GT(y, -height - 100.0f) << "never far below the screen";
        previous = y;
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(cameBack);
}

}  // namespace
