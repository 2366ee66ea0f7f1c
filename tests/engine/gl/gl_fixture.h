/*
 * Gives the rendering tests an app, an offscreen GL context and a renderer, with helpers to build
 * a small scene and look at the result. A test adds cameras and meshes, calls StepAndRender, and
 * then asks for pixels, which come from the copy taken by that call. Screen coordinates count from
 * the bottom as in the engine, while the stored rows begin at the top, and At is where the two
 * meet.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/gl/renderer.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_material.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/window/offscreen_surface.h"
#include "tests/engine/gl/pin_loaded_libraries.h"
#include "tests/support/app_fixture.h"

namespace gl_test {

// Channels from 0 to 255, kept as int so that their differences can be negative.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// A headless app with an offscreen context and a renderer drawing `kWidth` x `kHeight` frames.
class GlFixture : public test_support::AppFixture {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    // The surface comes first because the renderer needs its context, and the libraries are pinned
    // once the context has loaded them. A failure is kept in `error_` for SetUp to report, as a
    // fatal assertion cannot be used in a constructor.
    GlFixture() {
        App().GetPlatform().SetScreenSize(kWidth, kHeight);
        std::string error;
        surface_ = engine::OffscreenSurface::Create(error);
        if (surface_) {
            PinLoadedLibraries();
            renderer_ = engine::Renderer::Create({}, error);
        }
        error_ = error;
    }
    void SetUp() override { ASSERT_TRUE(renderer_) << "no offscreen renderer: " << error_; }
    // The base goes first, while the renderer is still there, and the renderer goes before the
    // surface it was made on.
    void TearDown() override {
        AppFixture::TearDown();
        renderer_.reset();
        surface_.reset();
    }

    engine::Renderer& Renderer() { return *renderer_; }

    // A main camera at the origin looking along +z, clearing to the sky.
    engine::Camera& AddCamera() {
        auto& camera = Scene().CreateObject("Camera").AddComponent<engine::Camera>();
        camera.isMain = true;
        return camera;
    }

    // Each call makes a new material, even for equal values. The tests pass 3000 as the queue for
    // see-through ones.
    static std::shared_ptr<engine::Material> MaterialOf(engine::Color color, int queue = 2000) {
        auto material = std::make_shared<engine::Material>();
        material->color = color;
        material->renderQueue = queue;
        return material;
    }

    engine::MeshRenderer& AddMesh(const std::string& name, engine::PrimitiveMesh mesh,
                                  engine::Vector3 position, std::shared_ptr<engine::Material> material) {
        engine::SceneObject& object = Scene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.material = std::move(material);
        return renderer;
    }

    // Steps a frame (so that starts and layout run) and renders it.
    void StepAndRender() {
        StepFrames(1);
        Renderer().Render(Scene(), kWidth, kHeight);
        pixels_ = Renderer().ReadPixels();
    }

    // x from the left, y from the bottom, like screen points.
    Pixel At(int x, int y) const {
        // y = 0 is the last stored row, 479. At(2, 2) reads row 477, at byte (477 x 270 + 2) x 4.
        // Neither x nor y is checked, so both must lie within the frame.
        const std::size_t row = static_cast<std::size_t>(kHeight - 1 - y);
        const std::size_t at = (row * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
    }

    // Pixels in [x0, x1) x [y0, y1) that differ from `background` by more than a little.
    int CountDiffering(int x0, int y0, int x1, int y1, Pixel background) const {
        // The differences of red, green and blue are added up and alpha is left out: against
        // black, a grey of 10 adds up to 30 and does not count, while one of 11 does.
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                if (std::abs(p.r - background.r) + std::abs(p.g - background.g) +
                        std::abs(p.b - background.b) >
                    30) {
                    ++count;
                }
            }
        }
        return count;
    }

    // The value a colour has in the frame when nothing shades it: 0.2 gives 51, and anything above
    // 1 gives 255.
    static Pixel Expected(engine::Color color) {
        const auto channel = [](float c) {
            return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
        };
        return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    }

private:
    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::string error_;
    std::vector<std::uint8_t> pixels_;
};

// The tolerance holds for each channel by itself, and 0 asks for an exact match. Alpha is not
// compared.
MATCHER_P2(NearPixel, expected, tolerance, "") {
    return std::abs(arg.r - expected.r) <= tolerance && std::abs(arg.g - expected.g) <= tolerance &&
           std::abs(arg.b - expected.b) <= tolerance;
}

// GoogleTest finds this through the namespace of Pixel, so it has to stay in `gl_test` for
// failures to print the channels.
inline void PrintTo(const Pixel& p, std::ostream* os) {
    *os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

}  // namespace gl_test
