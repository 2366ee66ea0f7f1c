/*
 * Times the offscreen drawing of one hand-built frame, whose 100 bills either share a material or
 * carry a texture each, and prints what camera culling leaves out of a real level frame.
 * BuildScene fills the scene of a headless app, MakeStage joins that app to a surface and a
 * renderer, and RenderFrame draws the scene, without stepping it, in the timed loop.
 * MeasureCulling runs before the benchmarks and draws one GameFrame scene with two renderers.
 * Finally main hands the arguments and the ratios to RunWithRatios, which finds the times by
 * benchmark name.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/render/game_frames.h"
#include "bench/support/paired_run.h"
#include "engine/app/app.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_material.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/offscreen_surface.h"

namespace {

// The ratio labels in main repeat this size as plain text, so a change here has to be made there
// too.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBills = 100;
constexpr int kRoomItems = 10;
constexpr int kLevelDrawCallLimit = 40;

// How the 100 bills are textured: all with one material (as the game's pooled bills are), or each with
// a picture of its own, which no renderer can put in one call.
enum class Bills { Shared, EachOwnTexture };

// Every call makes a new material, even for equal colours; to share one, pass the same pointer on.
// Without a texture the pointer stays null.
std::shared_ptr<engine::Material> MaterialOf(engine::Color color,
                                             std::shared_ptr<engine::Sprite> texture = {}) {
    auto material = std::make_shared<engine::Material>();
    material->color = color;
    material->texture = std::move(texture);
    return material;
}

// An opaque white 8 x 8 picture in which only the first byte depends on the seed. Seeds 0 to 99
// fit in that byte, so each bill gets different pixels as well as a different name.
std::shared_ptr<engine::Sprite> Picture(int seed) {
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 255);
    pixels[0] = static_cast<std::uint8_t>(seed);
    return engine::Sprite::FromPixels("Bill" + std::to_string(seed), 8, 8, std::move(pixels));
}

void AddMesh(engine::Scene& scene, engine::PrimitiveMesh mesh, engine::Vector3 position,
             engine::Vector3 scale, std::shared_ptr<engine::Material> material) {
    engine::SceneObject& object = scene.CreateObject("Mesh");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.material = std::move(material);
}

// The widget is built detached so that it carries a RectTransform from the start; the cast of the
// attached object's transform relies on that.
engine::RectTransform& AddRect(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at) {
    auto made = engine::SceneObject::CreateDetached("Widget", std::make_unique<engine::RectTransform>());
    auto& rect = static_cast<engine::RectTransform&>(parent.Attach(std::move(made)).GetTransform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// A runner's frame: sky, floor, a stack of bills on the runner, a room of furniture, a few 3D labels and a
// heads-up display with a progress bar and texts.
void BuildScene(engine::Scene& scene, Bills bills) {
    engine::SkyMaterial::SetSceneMaterial(MaterialOf({0.55f, 0.75f, 0.95f, 1}));
    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.isMain = true;
    camera.GetTransform().SetPosition({0, 6, -8});
    camera.GetTransform().SetEulerAngles({25, 0, 0});
    scene.CreateObject("Light").AddComponent<engine::Light>().GetTransform().SetEulerAngles({50, -30, 0});

    AddMesh(scene, engine::PrimitiveMesh::Plane, {0, 0, 10}, {1, 1, 3}, MaterialOf(engine::Color::Gray()));
    const auto shared = MaterialOf({0.3f, 0.8f, 0.3f, 1}, Picture(0));
    for (int i = 0; i < kBills; ++i) {
        // Bills rise by 0.04 each, more than their y scale of 0.03: bill 0 lies at y = 1, bill 99
        // at 4.96. Both modes use the same colour and placement, so the material and its picture
        // are the only difference between the two benchmarks.
        AddMesh(scene, engine::PrimitiveMesh::Cube, {0, 1 + 0.04f * static_cast<float>(i), 0},
                {0.6f, 0.03f, 0.3f},
                bills == Bills::Shared ? shared : MaterialOf({0.3f, 0.8f, 0.3f, 1}, Picture(i)));
    }
    const engine::PrimitiveMesh furniture[] = {engine::PrimitiveMesh::Cube, engine::PrimitiveMesh::Cylinder,
                                               engine::PrimitiveMesh::Sphere, engine::PrimitiveMesh::Capsule};
    for (int i = 0; i < kRoomItems; ++i) {
        // Shapes repeat every four items and places fill rows of five. Item 7 is a capsule (7 % 4
        // = 3) at x = 2 * 1.5 - 3 = 0 and, as 7 / 5 is the whole number 1, at z = 16.
        AddMesh(scene, furniture[i % 4],
                {static_cast<float>(i % 5) * 1.5f - 3.0f, 0.5f, 14.0f + static_cast<float>(i / 5) * 2},
                {1, 1, 1}, MaterialOf({0.8f, 0.6f, 0.4f, 1}));
    }
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& label = scene.CreateObject("Label");
        label.GetTransform().SetPosition({static_cast<float>(i) * 2 - 2, 2, 6});
        label.AddComponent<engine::TextMesh>().text = "+$20";
    }

    auto made = engine::SceneObject::CreateDetached("[UI]", std::make_unique<engine::RectTransform>());
    engine::SceneObject& ui = scene.AddRoot(std::move(made));
    ui.AddComponent<engine::Canvas>();
    auto& bar = AddRect(ui.GetTransform(), {300, 24}, {0, 400}).Object().AddComponent<engine::Image>();
    bar.type = engine::ImageType::Filled;
    bar.SetFillAmount(0.4f);
    AddRect(ui.GetTransform(), {300, 50}, {0, 440}).Object().AddComponent<engine::Text>().text = "Level 3";
    AddRect(ui.GetTransform(), {200, 50}, {150, 380}).Object().AddComponent<engine::Text>().text = "$ 1250";
}

// Members are destroyed in reverse order: the app, then the renderer, then the surface, which thus
// outlives whatever was made after it. Keep this order when adding members.
struct Stage {
    std::unique_ptr<engine::OffscreenSurface> surface;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::App> app;
};

// Returns null with the reason in `error` when the surface or the renderer cannot be made; the app
// is built only once both exist.
std::unique_ptr<Stage> MakeStage(Bills bills, std::string& error) {
    auto stage = std::make_unique<Stage>();
    stage->surface = engine::OffscreenSurface::Create(error);
    if (!stage->surface) {
        return nullptr;
    }
    stage->renderer = engine::Renderer::Create({}, error);
    if (!stage->renderer) {
        return nullptr;
    }
    stage->app = render_bench::MakeBenchApp(kWidth, kHeight);
    BuildScene(stage->app->GetScene(), bills);
    // Two frames run here, ahead of the benchmark loop, so the work of the scene's first frames
    // stays out of the timing.
    stage->app->RunFrames(2);
    return stage;
}

// One rendered frame, waited for to the end so that the GPU's share is counted too.
void RenderFrame(benchmark::State& state, Bills bills) {
    std::string error;
    const std::unique_ptr<Stage> stage = MakeStage(bills, error);
    if (!stage) {
        state.SkipWithError(("no offscreen renderer: " + error).c_str());
        return;
    }
    // Taken once for the whole loop; the reference must not be used after the app is reset below.
    engine::Scene& scene = stage->app->GetScene();
    for (auto _ : state) {
        stage->renderer->Render(scene, kWidth, kHeight);
        engine::gl::Finish();
    }
    // Read after the loop, so that collecting the counters costs no measured time.
    state.counters["draw_calls"] = stage->renderer->Stats().drawCalls;
    state.counters["triangles"] = stage->renderer->Stats().triangles;
    stage->app.reset();
}

void RunnerFrame(benchmark::State& state) {
    RenderFrame(state, Bills::Shared);
}
void RunnerFrameUnbatchedBills(benchmark::State& state) {
    RenderFrame(state, Bills::EachOwnTexture);
}

// UseRealTime adds \"/real_time\" to the printed name, and main looks the results up with that
// suffix. Renaming a function or dropping the call breaks the match.
BENCHMARK(RunnerFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RunnerFrameUnbatchedBills)->UseRealTime()->Unit(benchmark::kMillisecond);

// What culling leaves out of the level frame, printed before the runs.
void MeasureCulling() {
    std::string error;
    const auto stage = render_bench::GameFrame::Make(kWidth, kHeight, error);
    if (!stage) {
        std::printf("level frame: not measured (%s)\n", error.c_str());
        return;
    }
    // Both renderers draw the same scene with no step in between, so their figures differ only by
    // what culling leaves out.
    stage->culling->Render(stage->app->GetScene(), kWidth, kHeight);
    stage->drawingAll->Render(stage->app->GetScene(), kWidth, kHeight);
    const engine::RenderStats& culled = stage->culling->Stats();
    const engine::RenderStats& all = stage->drawingAll->Stats();
    // The cast keeps the division from being a whole-number one: 30 copies kept of 120 give 1 -
    // 0.25 = 0.75, printed as 75 %. A frame without mesh copies gives 0 instead of dividing by
    // zero.
    const double share =
        all.meshInstances > 0 ? 1.0 - static_cast<double>(culled.meshInstances) / all.meshInstances : 0;
    std::printf(
        "level frame %dx%d at frame %d: culled %d draw calls, %d triangles, %d mesh copies; "
        "nothing culled %d draw calls, %d triangles, %d mesh copies; %.0f %% of the copies culled\n",
        kWidth, kHeight, render_bench::GameFrame::kFrame, culled.drawCalls, culled.triangles,
        culled.meshInstances, all.drawCalls, all.triangles, all.meshInstances, share * 100);
    // The limit is inclusive, so 40 calls are ok and 41 are MISSED; the result is printed and does
    // not touch the exit code.
    std::printf("level frame draw calls: %d (target <= %d) %s\n", culled.drawCalls, kLevelDrawCallLimit,
                culled.drawCalls <= kLevelDrawCallLimit ? "ok" : "MISSED");
    std::printf(
        "(the culled frame is no longer held to the share of mesh copies it keeps: the copies left out are "
        "far and small, and the frame's time goes to the pixels a rasteriser fills, which culling cannot "
        "save; culling must pay for itself instead. Captures are held to the slower of their two parts, the "
        "drawing and the compression on the saver's thread, which overlap; against the drawing alone the "
        "figure grew with every speed-up of the drawing)\n");
}

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    // Unless asked otherwise: three runs of each, in shuffled order so that a change in the machine's
    // load falls on both sides of a ratio, and the medians compared.
    std::vector<char*> arguments(argv, argv + argc);
    // These strings own the characters that `arguments` points to, so they must live until
    // RunWithRatios returns.
    std::string repetitions = "--benchmark_repetitions=3";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // Only the repetitions flag decides: a user who passes --benchmark_repetitions=5 gets none of
    // the three defaults, neither shuffling nor aggregates only.
    if (std::none_of(arguments.begin(), arguments.end(), [](const char* argument) {
            return std::string_view(argument).starts_with("--benchmark_repetitions");
        })) {
        // Inserted right behind the program name, which has to stay first.
        arguments.insert(arguments.begin() + 1, {repetitions.data(), interleaving.data(), aggregates.data()});
    }
    // Counted after the insertion: a call without flags has 1 argument and passes on 4.
    int count = static_cast<int>(arguments.size());
    // Its stage is destroyed on return, so the level's surface and renderers are gone before the
    // benchmarks make their own.
    MeasureCulling();
    return bench_support::RunWithRatios(
        count, arguments.data(),
        {{"bills in one call / bills one call each, 540x960 runner frame", "RunnerFrame/real_time",
          "RunnerFrameUnbatchedBills/real_time", Ratio::Goal::AtMost, 1.0},
         {"level frame culled / nothing culled, 540x960", "LevelFrameCulled/real_time",
          "LevelFrameNothingCulled/real_time", Ratio::Goal::AtMost, 1.0},
         {"captured / the slower of its parts (drawn and read back; compressed alone), 1080x1920 game frame",
          "CapturedFrame/real_time", "DrawnFrame/real_time", Ratio::Goal::AtMost, 1.5,
          "CompressedFrame/real_time"}});
}
