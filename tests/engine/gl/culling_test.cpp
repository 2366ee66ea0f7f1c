#include <gtest/gtest.h>

#include "engine/gl/primitive_meshes.h"
#include "engine/gl/view_frustum.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_effect.h"
#include "engine/render/text_mesh.h"
#include "tests/engine/gl/gl_fixture.h"

namespace gl_test {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::PrimitiveMesh;
using engine::Quaternion;
using engine::Vector3;

TEST(ViewFrustum, RulesOutOnlyBoxesWhollyOutsideTheView) {
    // An eye at the origin looking along +z, 90 degrees up and across, seeing from 1 to 100 units.
    const engine::gl::ViewFrustum frustum(Matrix4x4::Perspective(90, 1, 1, 100));
    struct Case {
        const char* what;
        Matrix4x4 placement;
        bool seen;
    };
    const Vector3 half{0.5f, 0.5f, 0.5f};
    const Case cases[] = {
        {"ahead", Matrix4x4::Translate({0, 0, 10}), true},
        {"behind", Matrix4x4::Translate({0, 0, -3}), false},
        {"beyond the far plane", Matrix4x4::Translate({0, 0, 101}), false},
        {"across the far plane", Matrix4x4::Translate({0, 0, 100.4f}), true},
        {"off to the left", Matrix4x4::Translate({-12, 0, 10}), false},
        {"centre outside, edge inside", Matrix4x4::Translate({-10.4f, 0, 10}), true},
        {"above", Matrix4x4::Translate({0, 12, 10}), false},
        // Long thin boxes beside the view: along the view's direction it stays out; turned across, it
        // reaches in though its centre is far outside.
        {"long box beside the view", Matrix4x4::TRS({-14, 0, 5}, {}, {1, 1, 10}), false},
        {"long box turned across into the view",
         Matrix4x4::TRS({-14, 0, 5}, Quaternion::Euler({0, 90, 0}), {1, 1, 24}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.MaySee(c.placement, half), c.seen) << c.what;
    }
    EXPECT_TRUE(frustum.MaySeeWorldBox({0, 0, 10}, half));
    EXPECT_FALSE(frustum.MaySeeWorldBox({0, 0, -10}, half));
}

class CullingTest : public GlFixture {};

// Everything around the camera, on every side and partly in view: culling may only leave out what is
// not seen, so the picture is the same to the pixel as with nothing culled.
TEST_F(CullingTest, CulledFrameIsThePictureOfTheWholeScene) {
    engine::SkyMaterial::SetSceneMaterial(MaterialOf({0.2f, 0.4f, 0.8f, 1}));
    AddCamera();
    const PrimitiveMesh shapes[] = {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                    PrimitiveMesh::Cylinder, PrimitiveMesh::Slab};
    int i = 0;
    for (int x = -12; x <= 12; x += 3) {
        for (int z = -9; z <= 30; z += 3) {
            const Color colour{0.1f * static_cast<float>(i % 10), 0.5f,
                               1.0f - 0.05f * static_cast<float>(i % 20), i % 7 == 0 ? 0.5f : 1.0f};
            AddMesh("Prop", shapes[i % 5],
                    {static_cast<float>(x), static_cast<float>(i % 5) - 2.0f, static_cast<float>(z)},
                    MaterialOf(colour));
            ++i;
        }
    }
    // A floor much larger than the view, centred behind the camera.
    AddMesh("Floor", PrimitiveMesh::Plane, {0, -3, -20}, MaterialOf(Color::Gray()))
        .GetTransform()
        .SetLocalScale({4, 1, 8});
    engine::SceneObject& label = Scene().CreateObject("Label");
    label.GetTransform().SetPosition({-4.5f, 2, 8});
    label.AddComponent<engine::TextMesh>().text = "+$20 on the edge";
    engine::SceneObject& sparks = Scene().CreateObject("Sparks");
    sparks.GetTransform().SetPosition({0, 0, 6});
    auto& effect = sparks.AddComponent<engine::ParticleEffect>();
    effect.loop = true;
    effect.emissionRate = 50;
    StepFrames(10);

    Renderer().Render(Scene(), kWidth, kHeight);
    const std::vector<std::uint8_t> culled = Renderer().ReadPixels();
    const int culledCopies = Renderer().Stats().meshInstances;

    engine::RendererSettings settings;
    settings.cullToView = false;
    std::string error;
    const std::unique_ptr<engine::Renderer> drawingAll = engine::Renderer::Create(settings, error);
    ASSERT_TRUE(drawingAll) << error;
    drawingAll->Render(Scene(), kWidth, kHeight);

    EXPECT_EQ(drawingAll->Stats().meshInstances, i + 1);
    EXPECT_LT(culledCopies, (i + 1) / 2);
    EXPECT_TRUE(culled == drawingAll->ReadPixels());
}

TEST_F(CullingTest, RoundShapesSmallOnScreenTakeACoarserMesh) {
    AddCamera();
    using engine::gl::MeshDetail;
    struct Case {
        const char* what;
        PrimitiveMesh mesh;
        engine::Vector3 scale;
        float distance;
        MeshDetail detail;
    };
    const Case cases[] = {
        {"ball near", PrimitiveMesh::Sphere, {1, 1, 1}, 2, MeshDetail::Full},
        {"ball farther", PrimitiveMesh::Sphere, {1, 1, 1}, 10, MeshDetail::Coarse},
        {"ball far", PrimitiveMesh::Sphere, {1, 1, 1}, 40, MeshDetail::Rough},
        // Long across the view but a few pixels thick: its facets cut only its thickness.
        {"thin pole", PrimitiveMesh::Cylinder, {0.05f, 3, 0.05f}, 10, MeshDetail::Rough},
    };
    for (const Case& c : cases) {
        engine::MeshRenderer& shape = AddMesh(c.what, c.mesh, {0, 0, c.distance}, MaterialOf(Color::Red()));
        shape.GetTransform().SetLocalScale(c.scale);
        shape.GetTransform().SetLocalEulerAngles({0, 0, 90});
        StepAndRender();
        EXPECT_EQ(Renderer().Stats().triangles,
                  static_cast<int>(engine::gl::BuildPrimitive(c.mesh, c.detail).indices.size() / 3))
            << c.what;
        Scene().DestroyImmediate(shape.Object());
    }
}

}  // namespace
}  // namespace gl_test
