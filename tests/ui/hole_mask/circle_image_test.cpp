/*
 * Tests the ring and disc image in two ways: the mesh it builds and the taps it catches. The first
 * tests change its public fields, then read the mesh, the vertex lists or the corrected thickness.
 * RingOverButton lays a ring over a button that fills the canvas, so a click counted by the button
 * means the ring let that tap through.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/ui/hole_mask/circle_image.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::Vector2;
using ui_test::RectSpec;

// The middle of the 1080 x 1920 screen, where the ring is centred.
constexpr Vector2 kCentre{540, 960};

// Sixteen bytes are 2 x 2 pixels of four channels, all at 255.
std::shared_ptr<engine::Sprite> WhiteSprite() {
    return engine::Sprite::FromPixels("White", 2, 2, std::vector<std::uint8_t>(16, 255));
}

class CircleImageTest : public ui_test::UiFixture {
protected:
    CircleImageTest() : UiFixture(test_support::Content::Scratch) { canvas = &AddCanvas("[UI]"); }

    // The default square of 200 gives an outer radius of 100, which the expected numbers below
    // rely on.
    CircleImage& AddCircle(const RectSpec& layout = {.sizeDelta = {200, 200}}) {
        return AddRect("Circle", &canvas->GetTransform(), layout).AddComponent<CircleImage>();
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(CircleImageTest, BuildsDiscsAndRingsWholeOrInPart) {
    struct Case {
        bool fill;
        float fillPercent;
        std::int32_t segements;
        int vertices;
        int triangles;
    };
    // A full turn of 30 has 30 edge points; a partial one has the whole part of 30 times the fill,
    // so 0.5 gives 15 and 0.999 gives 29. A ring doubles the points and has two triangles per gap:
    // 29 points make 58 vertices and 28 x 2 = 56 triangles. A disc adds one centre vertex and has
    // one triangle per gap: 30 and 28. A full turn also closes the last gap. No segments or no
    // fill gives an empty mesh.
    const Case cases[] = {
        {false, 1.0f, 30, 60, 60}, {false, 0.5f, 30, 30, 28}, {false, 0.999f, 30, 58, 56},
        {true, 1.0f, 30, 31, 30},  {true, 0.5f, 30, 16, 14},  {true, 0.999f, 30, 30, 28},
        {false, 1.0f, 0, 0, 0},    {true, 1.0f, 0, 0, 0},     {true, 0.0f, 30, 0, 0},
    };
    CircleImage& circle = AddCircle();
    circle.thickness = 40;
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.fill << " " << test.fillPercent << " " << test.segements);
        circle.fill = test.fill;
        circle.fillPercent = test.fillPercent;
        circle.segements = test.segements;
        circle.UpdateInfo();
        const engine::UiMesh& mesh = circle.Mesh();
        EXPECT_EQ(mesh.VertexCount(), test.vertices);
        EXPECT_EQ(mesh.TriangleCount(), test.triangles);
        for (const int index : mesh.Indices()) {
            ASSERT_LT(index, mesh.VertexCount());
        }
    }

    // The ring's edges start on +x and turn counter-clockwise: inner radius 100 - 40, outer 100.
    circle.fill = false;
    circle.fillPercent = 1;
    circle.segements = 4;
    circle.UpdateInfo();
    // Called for its effect: the vertex lists are read only after the mesh has been asked for.
    circle.Mesh();
    ASSERT_EQ(circle.innerVertices.size(), 4u);
    ASSERT_EQ(circle.outterVertices.size(), 4u);
    EXPECT_EQ(circle.innerVertices[0], (engine::Vector3{60, 0, 0}));
    EXPECT_EQ(circle.outterVertices[0], (engine::Vector3{100, 0, 0}));
    // Point 1 of 4 is a quarter turn on, where the float cosine is not exactly zero, so this is
    // compared with a tolerance.
    EXPECT_NEAR(circle.outterVertices[1].x, 0, 1e-4f);
    EXPECT_NEAR(circle.outterVertices[1].y, 100, 1e-4f);
}

TEST_F(CircleImageTest, ThicknessStaysWithinHalfTheWidth) {
    CircleImage& circle = AddCircle();
    circle.thickness = 500;
    // The limit is applied as the frame runs, not on assignment: 500 becomes half of the 200
    // width, and -3 becomes 0.
    StepFrames(1);
    EXPECT_EQ(circle.thickness, 100);
    circle.thickness = -3;
    StepFrames(1);
    EXPECT_EQ(circle.thickness, 0);
}

// The ring is added after the button, so it lies above it and meets the taps first. With a width
// of 1000 and a thickness of 200 it covers distances from 300 to 500 from the centre.
class RingOverButton : public CircleImageTest {
protected:
    void SetUp() override {
        engine::SceneObject& beneath =
            AddRect("Beneath", &canvas->GetTransform(),
                    {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
        beneath.AddComponent<engine::Image>();
        beneath.AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
        ring = &AddCircle({.sizeDelta = {1000, 1000}});
        ring->fill = false;
        ring->thickness = 200;
    }

    // Counts from zero each time, and steps a frame first so that changes made to the ring are in
    // place before the tap.
    int ClicksAfterTap(Vector2 at) {
        clicks = 0;
        StepFrames(1);
        Tap(at);
        return clicks;
    }

    CircleImage* ring = nullptr;
    int clicks = 0;
};

TEST_F(RingOverButton, TheHoleLetsClicksThroughAndTheRingCatchesThem) {
    ring->SetSprite(WhiteSprite());
    EXPECT_EQ(ClicksAfterTap(kCentre), 1);
    // 250 is inside the hole's radius of 300. Of the next two points, one is 400 away and the
    // other about 424, both on the ring.
    EXPECT_EQ(ClicksAfterTap(kCentre + Vector2{0, 250}), 1);
    EXPECT_EQ(ClicksAfterTap(kCentre + Vector2{400, 0}), 0);
    EXPECT_EQ(ClicksAfterTap(kCentre + Vector2{-300, -300}), 0);
    // Outside the circle but inside the rectangle.
    EXPECT_EQ(ClicksAfterTap(kCentre + Vector2{480, 480}), 1);

    // The hole follows the ring's thickness.
    ring->thickness = 500;
    // A thickness of 500 equals the outer radius, so no hole is left at the centre.
    ring->UpdateInfo();
    EXPECT_EQ(ClicksAfterTap(kCentre), 0);
}

// With no sprite set, the hole and the corners catch taps too. The last point is 700 above the
// centre, beyond the rectangle's half height of 500, and reaches the button.
TEST_F(RingOverButton, WithoutASpriteTheWholeRectangleCatches) {
    EXPECT_EQ(ClicksAfterTap(kCentre), 0);
    EXPECT_EQ(ClicksAfterTap(kCentre + Vector2{480, 480}), 0);
    EXPECT_EQ(ClicksAfterTap(kCentre + Vector2{0, 700}), 1);
}

}  // namespace
