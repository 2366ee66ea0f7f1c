/*
 * Checks where rectangles end up from their anchors, pivot, anchored position and size, and that
 * these stay consistent when something else changes. Most tests hang children on one parent that
 * spans 800 to 1200 across and 400 to 600 up, then compare world corners with hand-worked values;
 * corner 0 is the bottom left and corner 2 the top right. The last test does the same for a canvas
 * sized by its scaler.
 */
#include <gtest/gtest.h>

#include "engine/math/float_math.h"
#include "engine/ui/canvas_scaler.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/vector_near.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using ui_test::RectSpec;

using test_support::ExpectNear;

constexpr float kTolerance = 1e-3f;

class RectLayout : public ui_test::UiFixture {
protected:
    // A 400 x 200 parent centred on (1000, 500).
    engine::RectTransform& Parent() {
        engine::SceneObject& parent = AddRect("Parent", nullptr, {.sizeDelta = {400, 200}});
        RectOf(parent).SetAnchoredPosition({1000, 500});
        return RectOf(parent);
    }
};

// The pivot lands on the anchor point plus the anchored position, and the size is the anchors'
// span plus sizeDelta. For "bottom left" that is (-200, -100) + (10, 20) = (-190, -80) from the
// parent's centre, or (810, 420) in the world. "stretch" gets 400 - 20 = 380 by 200 - 40 = 160.
TEST_F(RectLayout, PlacesChildrenByAnchorsPivotAndAnchoredPosition) {
    struct Case {
        const char* name;
        RectSpec spec;
        Vector2 localPosition;
        Vector3 bottomLeft, topRight;
    };
    const Case cases[] = {
        {"centre", {.sizeDelta = {100, 50}}, {0, 0}, {950, 475, 0}, {1050, 525, 0}},
        {"bottom left",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {100, 50}},
         {-190, -80},
         {810, 420, 0},
         {910, 470, 0}},
        {"top right",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-10, -20},
          .sizeDelta = {100, 50}},
         {190, 80},
         {1090, 530, 0},
         {1190, 580, 0}},
        {"top right, centred pivot",
         {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .anchoredPosition = {-50, -30}, .sizeDelta = {40, 20}},
         {150, 70},
         {1130, 560, 0},
         {1170, 580, 0}},
        {"stretch",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -40}},
         {0, 0},
         {810, 420, 0},
         {1190, 580, 0}},
        {"top strip",
         {.anchorMin = {0, 1},
          .anchorMax = {1, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -10},
          .sizeDelta = {0, 30}},
         {0, 90},
         {800, 560, 0},
         {1200, 590, 0}},
    };
    engine::RectTransform& parent = Parent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RectTransform& child = RectOf(AddRect(c.name, &parent, c.spec));
        EXPECT_NEAR(child.LocalPosition().x, c.localPosition.x, 1e-3f);
        EXPECT_NEAR(child.LocalPosition().y, c.localPosition.y, 1e-3f);
        const auto corners = child.GetWorldCorners();
        ExpectNear(corners[0], c.bottomLeft, kTolerance);
        ExpectNear(corners[2], c.topRight, kTolerance);
        EXPECT_EQ(child.AnchoredPosition(), c.spec.anchoredPosition);
    }
}

// The resize has to pass through the stretched rectangle to reach its child. The parent grows
// around its centre to 700 to 1300 across and 300 to 700 up, so the corner's pivot moves to (1300,
// 700) while its anchored position stays zero.
TEST_F(RectLayout, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
    engine::RectTransform& parent = Parent();
    engine::RectTransform& stretched = RectOf(
        AddRect("Stretched", &parent, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}));
    engine::RectTransform& corner =
        RectOf(AddRect("Corner", &stretched,
                       {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {10, 10}}));

    parent.SetSizeDelta({600, 400});

    EXPECT_EQ(stretched.GetRect().Size(), (Vector2{600, 400}));
    EXPECT_EQ(corner.AnchoredPosition(), (Vector2{0, 0}));
    ExpectNear(corner.GetWorldCorners()[2], {1300, 700, 0}, kTolerance);
}

// Values set before there is a parent must take effect on attaching: the parent's bottom left
// corner (800, 400) plus (30, 40) gives (830, 440). Moving the world position then has to work
// backwards, and (900, 450) yields an anchored position of (100, 50).
TEST_F(RectLayout, AttachingAndMovingKeepAnchoredPositionTrue) {
    engine::RectTransform& parent = Parent();
    auto detached = engine::SceneObject::CreateDetached("Late", std::make_unique<engine::RectTransform>());
    auto& late = static_cast<engine::RectTransform&>(detached->GetTransform());
    late.SetAnchorMin({0, 0});
    late.SetAnchorMax({0, 0});
    late.SetAnchoredPosition({30, 40});
    parent.Attach(std::move(detached));
    EXPECT_EQ(late.AnchoredPosition(), (Vector2{30, 40}));
    ExpectNear(late.Position(), {830, 440, 0}, kTolerance);

    late.SetPosition({900, 450, 0});  // moved as a plain transform, e.g. by a world-space tween
    EXPECT_EQ(late.AnchoredPosition(), (Vector2{100, 50}));

    // Both anchors share one point, so the width comes from sizeDelta alone, and changing it must
    // leave the anchored position as it was.
    late.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 64);
    EXPECT_EQ(late.GetRect().width, 64);
    EXPECT_EQ(late.AnchoredPosition(), (Vector2{100, 50}));
}

// With true the world position stays and the anchored position is worked out again. It becomes
// (1030, 540) under Other, whose centre is the world origin. With false the anchored numbers stay
// instead, so the rectangle moves along with its new parent's frame.
TEST_F(RectLayout, ReparentingThatKeepsTheWorldPlacementKeepsIt) {
    engine::RectTransform& parent = Parent();
    engine::RectTransform& other = RectOf(AddRect("Other", nullptr, {.sizeDelta = {50, 50}}));
    engine::RectTransform& moved = RectOf(AddRect("Moved", &parent, {.anchoredPosition = {30, 40}}));

    ASSERT_TRUE(moved.SetParent(&other, true));
    ExpectNear(moved.Position(), {1030, 540, 0}, kTolerance);
    EXPECT_EQ(moved.AnchoredPosition(), (Vector2{1030, 540}));

    ASSERT_TRUE(moved.SetParent(nullptr, true));
    ExpectNear(moved.Position(), {1030, 540, 0}, kTolerance);

    ASSERT_TRUE(moved.SetParent(&parent, false));  // the anchored position is kept
    EXPECT_EQ(moved.AnchoredPosition(), (Vector2{1030, 540}));
}

// The expected factors come from a reference size of 750 x 1334: match 0 goes by width and match 1
// by height. At 1500 x 2668 both give 2. The canvas measures the screen divided by the factor,
// 1080 / 1.44 = 750 for the first case, while its world corners stay in screen pixels.
TEST_F(RectLayout, CanvasCoversTheScreenAtTheScalersFactor) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1080.0f / 750.0f},
        {1080, 1920, 1, 1920.0f / 1334.0f},
        {1500, 2668, 0, 2},
        {1500, 2668, 1, 2},
    };
    engine::Canvas& canvas = AddCanvas("[UI]");
    auto& scaler = canvas.Object().AddComponent<engine::CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        App().GetPlatform().SetScreenSize(c.width, c.height);
        scaler.matchWidthOrHeight = c.match;
        StepFrames(1);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        const Vector2 size = canvas.Rectangle()->GetRect().Size();
        EXPECT_NEAR(size.x, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(size.y, c.height / c.scale, 1e-2f);
        const auto corners = canvas.Rectangle()->GetWorldCorners();
        ExpectNear(corners[0], {0, 0, 0}, kTolerance);
        ExpectNear(corners[2], {static_cast<float>(c.width), static_cast<float>(c.height), 0}, kTolerance);
    }
}

}  // namespace
