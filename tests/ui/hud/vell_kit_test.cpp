/*
 * Checks the helpers that turn screen or world points into canvas units and the one that lists
 * interface hits under a pointer. The canvas can be passed in or left to default to the "[UI]"
 * object, and both ways are covered. World points are tried without and then with a main camera,
 * and the hit test without and then with a current event system.
 */
#include "src/util/vell_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::Vector2;

// The fixture's screen is 1080 x 1920.
class PointerAndCanvas : public ui_test::UiFixture {
protected:
    PointerAndCanvas() : UiFixture(test_support::Content::Scratch) {}

    // Compares each axis on its own within 0.01, since scaled canvas sizes such as 1920 / 1.44 are
    // not exact in floating point. The failure text carries both points.
    static ::testing::AssertionResult Near(Vector2 actual, Vector2 expected) {
        if (std::abs(actual.x - expected.x) <= 0.01f && std::abs(actual.y - expected.y) <= 0.01f) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                             << expected.x << ", " << expected.y << ")";
    }
};

TEST_F(PointerAndCanvas, ScreenPointsBecomeCanvasUnitsFromTheCanvasCentre) {
    engine::RectTransform& full = RectOf(AddRect("Full", nullptr, {.sizeDelta = {1080, 1920}}));
    engine::RectTransform& reference = RectOf(AddRect("Reference", nullptr, {.sizeDelta = {750, 1334}}));
    // A point's share of the screen, less one half, is multiplied by the canvas size. For (270,
    // 1440) on the 750 x 1334 canvas, x gives (0.25 - 0.5) * 750 = -187.5 and y gives (0.75 - 0.5)
    // * 1334 = 333.5.
    const struct {
        Vector2 screen;
        engine::RectTransform* canvas;
        Vector2 expected;
    } cases[] = {
        {{540, 960}, &full, {0, 0}},
        {{1080, 1920}, &full, {540, 960}},
        {{0, 0}, &full, {-540, -960}},
        {{1080, 1920}, &reference, {375, 667}},
        {{270, 1440}, &reference, {-187.5f, 333.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << ", " << c.screen.y);
        EXPECT_TRUE(Near(VellKit::ScreenToGUIPosition(c.screen, c.canvas), c.expected));
    }
}

TEST_F(PointerAndCanvas, TheDefaultCanvasIsTheInterfaceObject) {
    // No "[UI]" object exists yet, and the answer is then the zero point.
    EXPECT_TRUE(Near(VellKit::ScreenToGUIPosition({1080, 1920}), {0, 0}));

    engine::Canvas& canvas = AddCanvas("[UI]");
    // The 1080 pixel width over 750 units gives a scale of 1.44, so the canvas is 1920 / 1.44,
    // about 1333.3 units, high and its top right corner lies at about (375, 666.7).
    canvas.Object().AddComponent<engine::CanvasScaler>();  // 750 wide at any screen size
    canvas.RefreshScreenRect();
    EXPECT_TRUE(Near(VellKit::ScreenToGUIPosition({1080, 1920}), {375, 1920 / 1.44f / 2}));
    EXPECT_TRUE(Near(VellKit::WorldToGUIPosition({1080, 0, 0}), {375, -1920 / 1.44f / 2}))
        << "without a camera world x and y are pixels";

    engine::SceneObject& eye = Scene().CreateObject("Camera");
    eye.AddComponent<engine::Camera>().isMain = true;
    EXPECT_TRUE(Near(VellKit::WorldToGUIPosition({0, 0, 10}), {0, 0})) << "straight ahead of the main camera";
}

TEST_F(PointerAndCanvas, PointerOverTheInterfaceListsEveryHitTopmostFirst) {
    engine::Canvas& canvas = AddCanvas("[UI]");
    engine::SceneObject& below = AddRect("Below", &canvas.GetTransform(), {.sizeDelta = {400, 400}});
    below.AddComponent<engine::Image>();
    // Added after its sibling, so it is drawn over it and has to come first in the hits.
    engine::SceneObject& above = AddRect("Above", &canvas.GetTransform(), {.sizeDelta = {100, 100}});
    above.AddComponent<engine::Image>();

    std::vector<engine::RaycastResult> hits;
    EXPECT_FALSE(VellKit::IsPointerOverUIObject({540, 960}, hits)) << "no event system, no hits";

    // Makes the fixture's event system the current one until the end of the test.
    const engine::EventSystem::Scope current{events};
    ASSERT_TRUE(VellKit::IsPointerOverUIObject({540, 960}, hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), &above);
    EXPECT_EQ(hits[1].gameObject.Get(), &below);

    // At x = 690 the pointer is outside the small square, which spans 490 to 590, but still inside
    // the large one, which spans 340 to 740.
    EXPECT_TRUE(VellKit::IsPointerOverUIObject({540 + 150, 960}, hits));
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_FALSE(VellKit::IsPointerOverUIObject({10, 10}, hits));
    // The same vector served the earlier calls, so this also shows that old hits are cleared.
    EXPECT_TRUE(hits.empty());
}

}  // namespace
