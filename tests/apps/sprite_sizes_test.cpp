#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "apps/room-runner/autoplay.h"
#include "apps/room-runner/game_session.h"
#include "engine/assets/material.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/core/mono_singleton.h"
#include "tests/support/app_fixture.h"

namespace {

// The largest size in screen pixels each picture was drawn at, along its width and its height.
struct Drawn {
    float width = 0;
    float height = 0;
    std::string where;
};

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Vector2(a.x - b.x, a.y - b.y).Magnitude();
}

// The shipped game on the tallest phone screen, played by the built-in player through the first
// purchase's showcase, doors, the finish walk and the victory panel of two levels; every picture the
// frames draw is measured. Surfaces (the World pictures tinting the ground, the hills and the sky)
// are soft noise and gradients spread over the whole view, not pictures to be read, and are left out.
class SpriteSizes : public test_support::AppFixture {
protected:
    static constexpr int kWidth = 1125;
    static constexpr int kHeight = 2436;

    void Note(const engine::Sprite* sprite, float width, float height, const char* where) {
        if (!sprite || sprite->Name().rfind("World/", 0) == 0) {
            return;
        }
        Drawn& drawn = drawn_[sprite];
        if (width * height > drawn.width * drawn.height) {
            drawn.where = where;
        }
        drawn.width = std::max(drawn.width, width);
        drawn.height = std::max(drawn.height, height);
    }

    static bool OnScreen(const engine::Vector3& point) {
        return point.z > 0 && point.x >= 0 && point.x <= kWidth && point.y >= 0 && point.y <= kHeight;
    }

    // A flat picture spanning `across` and `up` (world vectors from its centre to its edges).
    void NoteQuad(const engine::Camera& camera, const engine::Sprite* sprite, const engine::Vector3& centre,
                  const engine::Vector3& across, const engine::Vector3& up, const char* where) {
        const engine::Vector3 middle = camera.WorldToScreenPoint(centre);
        if (!OnScreen(middle)) {
            return;
        }
        std::array<engine::Vector3, 4> corner;
        int i = 0;
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sx : {-1.0f, 1.0f}) {
                corner[i] = camera.WorldToScreenPoint(centre + across * sx + up * sy);
                if (corner[i].z <= 0) {
                    return;
                }
                ++i;
            }
        }
        Note(sprite, std::max(Distance(corner[0], corner[1]), Distance(corner[2], corner[3])),
             std::max(Distance(corner[0], corner[2]), Distance(corner[1], corner[3])), where);
    }

    void Measure() {
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Scene& scene = Scene();
        for (const engine::SpriteRenderer* renderer : scene.FindComponents<engine::SpriteRenderer>()) {
            if (!renderer->IsActiveAndEnabled() || !renderer->sprite) {
                continue;
            }
            const engine::Transform& t = renderer->GetTransform();
            const engine::Vector2 size = renderer->Size();
            NoteQuad(*camera, renderer->sprite.get(), t.Position(), t.TransformVector({size.x * 0.5f, 0, 0}),
                     t.TransformVector({0, size.y * 0.5f, 0}), "sprite renderer");
        }
        const engine::Transform& view = camera->GetTransform();
        for (const engine::ParticleEffect* effect : scene.FindComponents<engine::ParticleEffect>()) {
            if (!effect->IsActiveAndEnabled() || !effect->sprite) {
                continue;
            }
            for (const engine::Particle& particle : effect->Particles()) {
                const float half = effect->SizeAt(particle) * 0.5f;
                NoteQuad(*camera, effect->sprite.get(), particle.position, view.Right() * half,
                         view.Up() * half, "particle");
            }
        }
        for (const engine::MeshRenderer* renderer : scene.FindComponents<engine::MeshRenderer>()) {
            const engine::Material* material = renderer->material.get();
            if (!renderer->IsActiveAndEnabled() || !material || !material->texture ||
                renderer->mesh != engine::PrimitiveMesh::Slab) {
                continue;
            }
            // A slab's picture lies on its top: across its local x and z.
            const engine::Transform& t = renderer->GetTransform();
            NoteQuad(*camera, material->texture.get(), t.Position(), t.TransformVector({0.5f, 0, 0}),
                     t.TransformVector({0, 0, 0.5f}), "textured slab");
        }
        for (const engine::Image* image : scene.FindComponents<engine::Image>()) {
            if (!image->IsActiveAndEnabled() || !image->sprite || image->color.a <= 0) {
                continue;
            }
            // The interface canvas is an overlay: its world corners are screen pixels.
            const auto corners =
                static_cast<const engine::RectTransform&>(image->GetTransform()).GetWorldCorners();
            Note(image->sprite.get(), Distance(corners[0], corners[3]), Distance(corners[0], corners[1]),
                 "interface image");
        }
    }

    std::map<const engine::Sprite*, Drawn> drawn_;
};

TEST_F(SpriteSizes, EveryPictureIsAtLeastAsLargeAsItIsDrawnOnATallPhone) {
    App().GetPlatform().SetScreenSize(kWidth, kHeight);
    VellFramework::MonoSingletonRegistry::ResetAll();
    App().SetInputSource(std::make_unique<room_runner::Autoplay>());
    const auto problem = room_runner::StartGame(App());
    ASSERT_FALSE(problem) << *problem;
    constexpr int kFrames = 4200;  // two levels, the first with the showcase
    for (int frame = 0; frame < kFrames; frame += 3) {
        StepFrames(3);
        Measure();
    }
    ASSERT_GE(drawn_.size(), 10u) << "the bills, bubbles, door pictures and interface pictures were seen";
    for (const auto& [sprite, drawn] : drawn_) {
        SCOPED_TRACE(sprite->Name() + " (" + drawn.where + ")");
        EXPECT_GE(sprite->Width() + 1.0f, drawn.width) << sprite->Width() << " x " << sprite->Height();
        EXPECT_GE(sprite->Height() + 1.0f, drawn.height) << sprite->Width() << " x " << sprite->Height();
    }
}

}  // namespace
