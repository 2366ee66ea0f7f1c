/*
 * Loads the shipped hole mask template, places it above a full-screen button and taps through it.
 * The panel is reached through HoleMaskPanel::Instance() once the template has been instantiated.
 * The button's running click count then shows, for the open, closing and closed ring, which taps
 * got through.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/pools/res_manager.h"
#include "src/ui/hole_mask/circle_image.h"
#include "src/ui/hole_mask/hole_mask_panel.h"
#include "src/ui/hole_mask/register_hole_mask_components.h"
#include "tests/support/ui_fixture.h"

namespace {

class ShippedHoleMask : public ui_test::UiFixture {
protected:
    ShippedHoleMask() { RegisterHoleMaskComponents(); }
};

TEST_F(ShippedHoleMask, CoversTheScreenAndPassesClicksThroughItsHole) {
    engine::Canvas& canvas = AddCanvas("[UI]");
    engine::SceneObject& beneath = AddRect("Beneath", &canvas.GetTransform(),
                                           {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    beneath.AddComponent<engine::Image>();
    int clicks = 0;
    beneath.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });

    const std::shared_ptr<engine::Template> source =
        VellFramework::ResManager::VInstance()->Load<engine::Template>("HoleMask");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(engine::Instantiate(*source, &canvas.GetTransform(), true), nullptr);
    HoleMaskPanel* panel = HoleMaskPanel::Instance();
    ASSERT_NE(panel, nullptr);
    engine::Transform* ring = panel->GetTransform().Find("HoleMask");
    ASSERT_NE(ring, nullptr);
    CircleImage* circle = ring->Object().GetComponent<CircleImage>();
    ASSERT_NE(circle, nullptr);
    // Without a sprite the ring would catch taps over its whole rectangle, hole included.
    EXPECT_NE(circle->sprite(), nullptr);
    EXPECT_FALSE(circle->fill);

    // Open: every click passes; closed onto a point: none does.
    StepFrames(1);
    Tap({540, 960});
    Tap({20, 1900});
    EXPECT_EQ(clicks, 2);
    // A tenth into the closing the ring already covers the corners; the middle is still open.
    panel->DoScaleFromTo({0, 0}, 0, 1, 0.5f);
    StepFrames(3);
    // Three of 30 frames bring the inner edge in to about nine tenths of a radius just over 1101,
    // roughly 1000. This point is about 1074 from the centre, so it is already covered.
    Tap({20, 1900});
    EXPECT_EQ(clicks, 2);
    Tap({540, 960});
    EXPECT_EQ(clicks, 3);
    // Passes the end of the tween, so neither tap below may add to the count.
    StepFrames(40);
    Tap({540, 960});
    Tap({20, 1900});
    EXPECT_EQ(clicks, 3);
}

}  // namespace
