/*
 * Checks how an image limits its fill amount and which part of its rectangle the filled mesh
 * covers, by comparing the mesh's bounding box with a hand-worked one for a 200 x 100 image
 * centred on its origin.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::FillMethod;
using engine::Image;
using engine::ImageType;

class Images : public ui_test::UiFixture {
protected:
    Image& AddImage() {
        return AddRect("Bar", &AddCanvas("Canvas").GetTransform(), {.sizeDelta = {200, 100}})
            .AddComponent<Image>();
    }

    // Grows a box from inverted limits, so the first vertex sets both corners. A mesh without
    // vertices would leave the box inverted, so an empty fill has to be checked by its triangle
    // count instead.
    static engine::Rect Bounds(const engine::UiMesh& mesh) {
        engine::Vector2 low{1e9f, 1e9f};
        engine::Vector2 high{-1e9f, -1e9f};
        for (const engine::UiVertex& vertex : mesh.Vertices()) {
            low = engine::Vector2::Min(low, {vertex.position.x, vertex.position.y});
            high = engine::Vector2::Max(high, {vertex.position.x, vertex.position.y});
        }
        return engine::Rect::MinMax(low.x, low.y, high.x, high.y);
    }
};

TEST_F(Images, FillAmountStaysWithinZeroAndOne) {
    Image& image = AddImage();
    const std::pair<float, float> cases[] = {{0.45f, 0.45f}, {1.3f, 1}, {-0.2f, 0}, {0, 0}, {1, 1}};
    for (const auto& [given, kept] : cases) {
        image.SetFillAmount(given);
        EXPECT_EQ(image.FillAmount(), kept) << given;
    }
}

// A quarter of the 200 width is 50, so the horizontal fill spans -100 to -50 from origin 0 and 50
// to 100 from origin 1. No frame runs between setting the fields and calling Mesh(), which must
// therefore reflect them at once.
TEST_F(Images, FilledMeshCoversTheFilledShare) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        engine::Rect bounds;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, engine::Rect::MinMax(-100, -50, -50, 50)},
        {FillMethod::Horizontal, 1, 0.25f, engine::Rect::MinMax(50, -50, 100, 50)},
        {FillMethod::Vertical, 0, 0.5f, engine::Rect::MinMax(-100, -50, 100, 0)},
        {FillMethod::Radial360, 2, 0.25f, engine::Rect::MinMax(0, 0, 100, 50)},  // top, clockwise: top right
        {FillMethod::Radial360, 0, 1.0f, engine::Rect::MinMax(-100, -50, 100, 50)},
    };
    Image& image = AddImage();
    image.type = ImageType::Filled;
    for (const Case& c : cases) {
        // Packs method and origin into one number, so a failure names its case: method value 1
        // with origin 2 reads 12.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        const engine::Rect bounds = Bounds(image.Mesh());
        EXPECT_NEAR(bounds.XMin(), c.bounds.XMin(), 1e-3f);
        EXPECT_NEAR(bounds.YMin(), c.bounds.YMin(), 1e-3f);
        EXPECT_NEAR(bounds.XMax(), c.bounds.XMax(), 1e-3f);
        EXPECT_NEAR(bounds.YMax(), c.bounds.YMax(), 1e-3f);
    }
    image.SetFillAmount(0);
    EXPECT_EQ(image.Mesh().TriangleCount(), 0);
}

}  // namespace
