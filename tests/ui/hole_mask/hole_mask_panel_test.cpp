/*
 * Drives the hole mask's tweens and measures the ring they change. The fixture builds a
 * full-screen root holding the panel and a child ring, so tests call the panel and read the result
 * from the CircleImage and its rectangle. A tween value of 0 leaves the ring with no thickness,
 * and 1 makes it as thick as its radius, closing the hole. Frames run at 60 a second, so 0.5
 * seconds is 30 frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/float_math.h"
#include "src/ui/hole_mask/circle_image.h"
#include "src/ui/hole_mask/hole_mask_panel.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::Vector2;

class HoleMask : public ui_test::UiFixture {
protected:
    HoleMask() : UiFixture(test_support::Content::Scratch) {
        engine::Canvas& canvas = AddCanvas("[UI]");
        engine::SceneObject& root = AddRect("HoleMaskRoot", &canvas.GetTransform(),
                                            {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
        // The 3000 is just a starting size; DoScaleFromTo resizes the ring for the hole it is
        // given.
        engine::SceneObject& ring = AddRect("HoleMask", &root.GetTransform(), {.sizeDelta = {3000, 3000}});
        circle = &ring.AddComponent<CircleImage>();
        circle->fill = false;
        panel = &root.AddComponent<HoleMaskPanel>();
    }

    engine::RectTransform& Ring() const {
        return static_cast<engine::RectTransform&>(circle->GetTransform());
    }

    CircleImage* circle = nullptr;
    HoleMaskPanel* panel = nullptr;
};

TEST_F(HoleMask, ClosesAndOpensOnAPointAndReportsOnceAtTheExactEnd) {
    EXPECT_EQ(HoleMaskPanel::Instance(), panel);
    struct Case {
        float from;
        float to;
    };
    for (const Case test : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(test.from);
        int completions = 0;
        panel->OnComplete([&completions] { ++completions; });
        HoleMaskPanel& chained = panel->DoScaleFromTo(Vector2{120, -80}, test.from, test.to, 0.5f);
        EXPECT_EQ(&chained, panel);
        // Read after the tween has started, because starting it sets the ring's size.
        const float full = Ring().SizeDelta().x * 0.5f;  // sized to the screen
        EXPECT_NEAR(circle->thickness, full * test.from, 1e-3f);
        EXPECT_EQ(Ring().AnchoredPosition(), (Vector2{120, -80}));

        StepFrames(15);
        // Fifteen of 30 frames is half way, and full / 30 is the distance covered in one frame.
        EXPECT_NEAR(circle->thickness, full / 2, full / 30);
        EXPECT_EQ(completions, 0);
        // This makes 31 frames, one more than the tween's 30, so rounding in the frame times can't
        // leave it short of its end.
        StepFrames(16);
        EXPECT_EQ(circle->thickness, full * test.to);
        EXPECT_EQ(completions, 1);
        // The hole's radius is what the ring leaves of the half width.
        EXPECT_NEAR(circle->innerVertices[0].x, full * (1 - test.to), 1e-2f);
        // Further frames must neither move the ring nor report completion again.
        StepFrames(10);
        EXPECT_EQ(circle->thickness, full * test.to);
        EXPECT_EQ(completions, 1);
    }
}

// The ring reaches just past the screen's corner farthest from the hole, wherever the hole is: the screen
// is covered all over when it closes, and the hole's edge is on screen from the start.
TEST_F(HoleMask, RingIsSizedToTheScreenAroundItsHole) {
    for (const Vector2 hole : {Vector2{0, 0}, Vector2{300, -500}}) {
        SCOPED_TRACE(hole.x);
        panel->DoScaleFromTo(hole, 0, 1, 0.5f);
        float farthest = 0;
        for (const Vector2 corner :
             {Vector2{-540, -960}, Vector2{540, -960}, Vector2{-540, 960}, Vector2{540, 960}}) {
            // For the hole at (300, -500) the farthest corner is (-540, 960), 840 across and 1460
            // up, about 1684 away; from the centre each corner is about 1101 away.
            farthest = std::max(farthest, Vector2::Distance(corner, hole));
        }
        const float outer = Ring().SizeDelta().x * 0.5f;
        // The ring's sides are straight between its 30 points.
        EXPECT_GE(outer * std::cos(engine::kPi / 30), farthest);
        // The straight sides need a radius about 1.0055 times the distance, so 2 percent leaves
        // little room for an oversized ring.
        EXPECT_LE(outer, farthest * 1.02f);
        // Runs past the 30 frames of this tween, so the next hole starts with none in progress.
        StepFrames(40);
    }
}

TEST_F(HoleMask, ANewTweenRestartsFromWhereTheRingStands) {
    panel->DoScaleFromTo(Vector2{0, 0}, 0, 1, 1);
    StepFrames(30);
    const float halfWay = circle->thickness;
    int completions = 0;
    // Registered while the one-second tween is half done. That tween is replaced and never
    // reports, so the single completion comes from the shorter one.
    panel->OnComplete([&completions] { ++completions; });
    panel->DoScaleTo(Vector2{0, 0}, 0, 0.25f);
    StepFrames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(circle->thickness, halfWay);
    // Sixteen frames in all, one more than the 15 that 0.25 seconds takes.
    StepFrames(8);
    EXPECT_EQ(circle->thickness, 0);
    EXPECT_EQ(completions, 1);
}

}  // namespace
