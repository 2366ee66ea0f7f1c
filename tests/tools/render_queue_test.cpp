/*
 * Checks that two components each give their renderer its own copy of the material and set the
 * render queue there. Drawn makes renderers that hold one shared material, so a change that leaked
 * into it would show on the others. The components act once a frame is stepped, and SetQueue
 * applies a later change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/material.h"
#include "engine/render/mesh_renderer.h"
#include "src/tools/set_mat_render_queue.h"
#include "src/tools/x_ray_block_object.h"
#include "tests/support/app_fixture.h"

namespace {

class RenderQueue : public test_support::AppFixture {
protected:
    engine::MeshRenderer& Drawn(const char* name) {
        engine::MeshRenderer& renderer = Scene().CreateObject(name).AddComponent<engine::MeshRenderer>();
        renderer.material = shared;
        return renderer;
    }

    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
};

TEST_F(RenderQueue, SetsTheQueueOnTheRenderersOwnMaterialBeforeTheFirstFrame) {
    engine::MeshRenderer& forced = Drawn("Forced");
    forced.Object().AddComponent<SetMatRenderQueue>();
    engine::MeshRenderer& blocked = Drawn("Blocked");
    blocked.Object().AddComponent<XRayBlockObject>().Queue = 2450;
    const engine::MeshRenderer& other = Drawn("Other");
    // Set after the components were added, so finding green in the copy shows that it is taken
    // when the frame runs, not when the component is added.
    shared->color = engine::Color::Green();

    StepFrames(1);
    // The test sets no queue on this component, so 3002 is its default.
    EXPECT_EQ(forced.material->renderQueue, 3002);
    EXPECT_EQ(blocked.material->renderQueue, 2450);
    // The copies keep the rest of the material; the shared one and its other holders are untouched.
    EXPECT_EQ(forced.material->color, engine::Color::Green());
    EXPECT_EQ(other.material, shared);
    EXPECT_EQ(shared->renderQueue, engine::Material::kDefaultRenderQueue);

    SetMatRenderQueue& again = *forced.Object().GetComponent<SetMatRenderQueue>();
    again.queue = 3100;
    again.SetQueue();
    EXPECT_EQ(forced.material->renderQueue, 3100);
}

TEST_F(RenderQueue, ObjectsWithoutRendererOrMaterialAreLeftAlone) {
    Scene().CreateObject("Bare").AddComponent<SetMatRenderQueue>();
    engine::MeshRenderer& plain = Scene().CreateObject("Plain").AddComponent<engine::MeshRenderer>();
    plain.Object().AddComponent<XRayBlockObject>().Queue = 3000;
    StepFrames(1);
    // No material is made up for a renderer that has none.
    EXPECT_EQ(plain.material, nullptr);
}

}  // namespace
