/*
 * Checks the geometry worked out before anything is drawn, so no test here needs a GL context.
 * Primitive meshes are built at every detail and measured against their expected boxes, normals
 * and winding. Draw lists are sorted and then grouped into batches, in that order, since a batch
 * is a run of neighbours in the sorted list. Text is covered from decoding its bytes to placing
 * its lines and its whole block.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gl/draw_list.h"
#include "engine/gl/font.h"
#include "engine/gl/primitive_meshes.h"
#include "engine/gl/text_builder.h"

namespace gl_test {
namespace {

using engine::PrimitiveMesh;
using engine::Vector3;
using engine::gl::WorldItem;

// A primitive and the corners of the box its vertices must fill. The boxes are centred on the
// origin, so `max` also serves as the expected half extent.
struct ShapeCase {
    PrimitiveMesh mesh;
    Vector3 min;
    Vector3 max;
};

class PrimitiveShape : public ::testing::TestWithParam<ShapeCase> {};

// Bounds as documented, unit normals, indices in range, no triangle without an area, all wound alike.
void CheckShape(const ShapeCase& shape, const engine::gl::MeshData& data) {
    ASSERT_FALSE(data.indices.empty());
    ASSERT_EQ(data.indices.size() % 3, 0u);
    // Starts inside out, so that the first vertex replaces both corners.
    Vector3 low{1e9f, 1e9f, 1e9f};
    Vector3 high{-1e9f, -1e9f, -1e9f};
    for (const auto& vertex : data.vertices) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
               std::min(low.z, vertex.position.z)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                std::max(high.z, vertex.position.z)};
        EXPECT_NEAR(vertex.normal.Magnitude(), 1.0f, 1e-4f);
    }
    // A fatal check, since the loop below uses these indices to read vertices. It leaves
    // CheckShape at the first bad one.
    for (const std::uint32_t index : data.indices) {
        ASSERT_LT(index, data.vertices.size());
    }
    for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        const Vector3 a = data.vertices[data.indices[i]].position;
        const Vector3 b = data.vertices[data.indices[i + 1]].position;
        const Vector3 c = data.vertices[data.indices[i + 2]].position;
        // The cross product of two edges is twice the triangle's area, and near zero when corners
        // coincide or lie on a line.
        EXPECT_GT(Vector3::Cross(b - a, c - a).Magnitude(), 1e-6f) << "triangle " << i / 3 << " has no area";
        // One winding for every triangle, against its corners' normals: the renderer leaves out the faces
        // of closed shapes that turn away from the camera by it.
        const Vector3 normals = data.vertices[data.indices[i]].normal +
                                data.vertices[data.indices[i + 1]].normal +
                                data.vertices[data.indices[i + 2]].normal;
        // For a quad facing -z with corners (-0.5, -0.5), (0.5, -0.5) and (0.5, 0.5), the cross
        // product is (0, 0, 1) and the normals add up to (0, 0, -3), which gives -3. Swapping two
        // corners gives +3 and fails.
        EXPECT_LT(Vector3::Dot(Vector3::Cross(b - a, c - a), normals), 0.0f)
            << "triangle " << i / 3 << " is wound the other way";
    }
    EXPECT_NEAR(low.x, shape.min.x, 1e-4f);
    EXPECT_NEAR(low.y, shape.min.y, 1e-4f);
    EXPECT_NEAR(low.z, shape.min.z, 1e-4f);
    EXPECT_NEAR(high.x, shape.max.x, 1e-4f);
    EXPECT_NEAR(high.y, shape.max.y, 1e-4f);
    EXPECT_NEAR(high.z, shape.max.z, 1e-4f);
}

TEST_P(PrimitiveShape, HasTheDocumentedSizeAndSoundTriangles) {
    const ShapeCase& shape = GetParam();
    // The box is the same at each detail: a coarser mesh still has to reach the full size.
    for (const auto detail : engine::gl::kMeshDetails) {
        SCOPED_TRACE(static_cast<int>(detail));
        CheckShape(shape, engine::gl::BuildPrimitive(shape.mesh, detail));
    }
    // Culling and the choice of detail go by this box.
    const Vector3 half = engine::PrimitiveHalfExtent(shape.mesh);
    EXPECT_NEAR(half.x, shape.max.x, 1e-4f);
    EXPECT_NEAR(half.y, shape.max.y, 1e-4f);
    EXPECT_NEAR(half.z, shape.max.z, 1e-4f);
    // Only round shapes must get cheaper with distance; for the others the details may be equal.
    if (engine::gl::IsRound(shape.mesh)) {
        // Each detail has fewer triangles than the one before it.
        std::size_t finer =
            engine::gl::BuildPrimitive(shape.mesh, engine::gl::MeshDetail::Full).indices.size();
        for (const auto detail : {engine::gl::MeshDetail::Coarse, engine::gl::MeshDetail::Rough}) {
            const std::size_t coarser = engine::gl::BuildPrimitive(shape.mesh, detail).indices.size();
            EXPECT_LT(coarser, finer) << static_cast<int>(detail);
            finer = coarser;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveShape,
    ::testing::Values(ShapeCase{PrimitiveMesh::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}},
                      ShapeCase{PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                      ShapeCase{PrimitiveMesh::Slab, {-0.5f, -0.05f, -0.5f}, {0.5f, 0.05f, 0.5f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        // The name becomes the end of the test's name, where GoogleTest takes only letters, digits
        // and underscores, and no name twice.
        return std::string(engine::EnumName(info.param.mesh));
    });

// These shapes surround the origin, so a normal that points outwards makes an acute angle with its
// vertex's position. For a cube's corner (0.5, 0.5, 0.5) and the normal (1, 0, 0) the product is
// 0.5. A quad is flat through the origin, where the product says nothing, so its normal is
// compared outright.
TEST(PrimitiveNormals, PointAwayFromTheCentreOfClosedShapes) {
    for (const PrimitiveMesh mesh :
         {PrimitiveMesh::Cube, PrimitiveMesh::Slab, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule}) {
        for (const auto& vertex : engine::gl::BuildPrimitive(mesh).vertices) {
            EXPECT_GT(Vector3::Dot(vertex.normal, vertex.position), 0.0f) << static_cast<int>(mesh);
        }
    }
    for (const auto& vertex : engine::gl::BuildPrimitive(PrimitiveMesh::Quad).vertices) {
        EXPECT_EQ(vertex.normal, (Vector3{0, 0, -1}));
    }
}

// Sets just the fields that the sorting tests vary; the rest keep their defaults.
WorldItem Item(int mesh, unsigned texture, int queue, float depth, bool transparent = false) {
    WorldItem item;
    item.mesh = mesh;
    item.texture = texture;
    item.queue = queue;
    item.depth = depth;
    item.transparent = transparent;
    return item;
}

TEST(DrawList, OpaqueGroupedByStateThenTransparentFarToNear) {
    std::vector<WorldItem> items = {
        Item(0, 1, 3000, 2, true), Item(0, 1, 2000, 5), Item(1, 1, 2000, 1),
        Item(0, 1, 3000, 9, true), Item(0, 1, 2000, 3), Item(0, 2, 1000, 7),
    };
    // Queue comes first. Within queue 2000 the items of mesh 0 stay together, near to far (3, then
    // 5), although mesh 1 is nearer at depth 1. In queue 3000 the order is by depth alone, 9
    // before 2, because blending needs what is behind to be there already.
    engine::gl::SortForDrawing(items);
    std::vector<std::pair<int, float>> order;
    for (const WorldItem& item : items) {
        order.emplace_back(item.queue, item.depth);
    }
    EXPECT_THAT(order,
                ::testing::ElementsAre(std::pair(1000, 7.0f), std::pair(2000, 3.0f), std::pair(2000, 5.0f),
                                       std::pair(2000, 1.0f), std::pair(3000, 9.0f), std::pair(3000, 2.0f)));

    const std::vector<engine::gl::Batch> batches = engine::gl::GroupBatches(items);
    std::vector<std::size_t> counts;
    for (const auto& batch : batches) {
        counts.push_back(batch.count);
    }
    // The two cubes of queue 2000 share a call, as do the two see-through ones.
    EXPECT_THAT(counts, ::testing::ElementsAre(1u, 2u, 1u, 2u));
}

// A backdrop at depth 1 is drawn after opaque items at 4 and 6, but still before the see-through
// one, which has to blend over it.
TEST(DrawList, BackdropsComeAfterTheOtherOpaqueThingsEvenWhenNearer) {
    WorldItem ground = Item(0, 1, 2000, 1);
    ground.backdrop = true;
    std::vector<WorldItem> items = {ground, Item(0, 1, 2000, 4), Item(1, 1, 2000, 6),
                                    Item(0, 1, 3000, 2, true)};
    engine::gl::SortForDrawing(items);
    std::vector<std::pair<int, float>> order;
    for (const WorldItem& item : items) {
        order.emplace_back(item.mesh, item.depth);
    }
    EXPECT_THAT(order, ::testing::ElementsAre(std::pair(0, 4.0f), std::pair(1, 6.0f), std::pair(0, 1.0f),
                                              std::pair(0, 2.0f)));
    // The backdrop does not share the call of the cube of its kind drawn before.
    EXPECT_EQ(engine::gl::GroupBatches(items).size(), 4u);
}

TEST(DrawList, SeeThroughItemsOfAnotherStateInBetweenKeepTheirOrder) {
    // The first and last item share a state, but one call for both would draw depth 1 before depth
    // 5 or depth 9 after it. So each keeps a batch of its own.
    std::vector<WorldItem> items = {Item(0, 1, 3000, 9, true), Item(5, 2, 3000, 5, true),
                                    Item(0, 1, 3000, 1, true)};
    engine::gl::SortForDrawing(items);
    EXPECT_EQ(engine::gl::GroupBatches(items).size(), 3u);
}

// The corner is the block's upper left one, with y pointing up. For the centre, x is (100 - 20) /
// 2 = 40 and y is 25 + 10 / 2 = 30.
TEST(TextPlacement, AnchorPutsTheBlockOnTheSamePointOfTheTarget) {
    const engine::Rect target{0, 0, 100, 50};
    const engine::Vector2 block{20, 10};
    struct Case {
        engine::TextAnchor anchor;
        engine::Vector2 corner;
    };
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, {0, 50}},     {engine::TextAnchor::UpperRight, {80, 50}},
        {engine::TextAnchor::MiddleCenter, {40, 30}}, {engine::TextAnchor::LowerLeft, {0, 10}},
        {engine::TextAnchor::LowerRight, {80, 10}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 corner = engine::gl::AnchoredCorner(c.anchor, block, target);
        EXPECT_FLOAT_EQ(corner.x, c.corner.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(corner.y, c.corner.y) << static_cast<int>(c.anchor);
    }
    // An empty target is a point at the origin: the block is centred on it, with its corner half a
    // width to the left and half a height up.
    const engine::Vector2 onPoint = engine::gl::AnchoredCorner(engine::TextAnchor::MiddleCenter, block, {});
    EXPECT_FLOAT_EQ(onPoint.x, -10);
    EXPECT_FLOAT_EQ(onPoint.y, 5);
}

TEST(TextLayout, LinesStackDownAndCentreOnTheWidest) {
    const auto file = engine::gl::Font::FindDefault();
    ASSERT_TRUE(file) << "the DejaVu font is needed (fonts-dejavu-core)";
    std::string error;
    const auto font = engine::gl::Font::Open(*file, error);
    ASSERT_TRUE(font) << error;
    engine::gl::GlyphAtlas& atlas = font->AtlasFor(32);

    const engine::gl::TextBlock one =
        engine::gl::LayoutText(atlas, "WWWW", 1.0f, engine::TextAlignment::Left);
    const engine::gl::TextBlock two =
        engine::gl::LayoutText(atlas, "WWWW\nW", 1.0f, engine::TextAlignment::Center);
    ASSERT_EQ(two.quads.size(), 5u);
    // The block is as wide as its widest line, so a shorter second line leaves the width alone.
    EXPECT_FLOAT_EQ(two.size.x, one.size.x);
    EXPECT_FLOAT_EQ(two.size.y, 2 * atlas.LineHeight());
    for (const auto& quad : two.quads) {
        // The block hangs from y = 0, with its lines going down into negative y.
        EXPECT_LE(quad.area.YMax(), 0.0f);
        EXPECT_GE(quad.area.YMin(), -two.size.y);
    }
    // Two equal letters in a row lie one advance apart, whatever the letter's own bearing.
    const float widthOfW = one.quads[1].area.x - one.quads[0].area.x;
    // The second line is one letter wide in a block of four, so it starts (4 - 1) / 2 = 1.5
    // letters in.
    EXPECT_NEAR(two.quads[4].area.x, one.quads[0].area.x + 1.5f * widthOfW, 0.01f);
    EXPECT_LT(two.quads[4].area.YMax(), two.quads[0].area.YMin());
}

TEST(TextLayout, Utf8DecodesAndMarksBrokenBytes) {
    // C3 A9 carries the bits 3 and 29 (hex), which make E9; E2 82 AC carries 2, 2 and 2C, which
    // make 20AC.
    EXPECT_EQ(engine::gl::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
    // A lead byte with nothing after it gives one replacement character.
    EXPECT_EQ(engine::gl::DecodeUtf8("\xC3"), U"\uFFFD");
    // E2 needs continuation bytes and 28 is none, so E2 alone is replaced and the bracket is kept.
    // A1 continues nothing by then and is replaced as well.
    EXPECT_EQ(engine::gl::DecodeUtf8("\xE2\x28\xA1"), U"\uFFFD(\uFFFD");
}

}  // namespace
}  // namespace gl_test
