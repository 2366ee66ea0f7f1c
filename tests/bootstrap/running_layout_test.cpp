/*
 * Builds the game's scene in a test app at two phone sizes, starts play with a scripted tap, and
 * measures how far down the visible interface reaches. Order matters: screen size, singletons and
 * component registration come before the scene is instantiated, and the frames are stepped last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/input/scripted_input.h"
#include "engine/scene/scene_object.h"
#include "engine/templates/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "src/bootstrap/register_game_components.h"
#include "src/core/mono_singleton.h"
#include "src/level/level_manager.h"
#include "tests/support/app_fixture.h"

namespace {

struct Screen {
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Screen.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << " x " << screen.height;
}

bool Visible(const engine::Graphic& graphic) {
    if (!graphic.IsActiveAndEnabled() || graphic.color.a <= 0.0f) {
        return false;
    }
    // A text without characters draws nothing, so its rectangle must not count as covering the
    // road.
    if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
        return !text->text.empty();
    }
    return true;
}

// The shipped game on a phone screen, running: the road ahead must stay in view below the top bar.
class RunningLayout : public test_support::AppFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(RunningLayout, InterfaceCoversAtMostTheTopFifthWhileRunning) {
    const Screen screen = GetParam();
    App().GetPlatform().SetScreenSize(screen.width, screen.height);
    // Clears the registry that outlives a single test, so the second screen size does not meet
    // singletons from the first.
    VellFramework::MonoSingletonRegistry::ResetAll();
    RegisterGameComponents();
    const auto scene = App().GetAssets().Load<engine::Template>("Scene");
    ASSERT_NE(engine::Instantiate(*scene, Scene(), nullptr, true, &App().GetAssets()), nullptr);
    auto script = std::make_unique<engine::ScriptedInput>();
    // Screen y grows upwards. On 1080 x 1920 this is (540, 864), well below the interface limit of
    // 1536.
    const engine::Vector2 road(screen.width * 0.5f, screen.height * 0.45f);
    // Press and release on neighbouring frames make one tap.
    script->Add(5, engine::InputEvent::PointerDown(0, road));
    script->Add(6, engine::InputEvent::PointerUp(0, road));
    App().SetInputSource(std::move(script));
    StepFrames(120);  // running, the room preview in its corner
    ASSERT_TRUE(VellFramework::LevelManager::VInstance()->Playing());

    const float lowestAllowed = screen.height * 0.8f;
    int seen = 0;
    for (const engine::Graphic* graphic : Scene().FindComponents<engine::Graphic>()) {
        if (!Visible(*graphic)) {
            continue;
        }
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&graphic->GetTransform());
        const auto* canvas = graphic->Object().GetComponentInParent<engine::Canvas>();
        // Both pointers are used below, so the test stops here if either is null.
        ASSERT_TRUE(rect && canvas);
        const auto corners = rect->GetWorldCorners();
        // Corner 0 supplies the lower edge, converted with the camera of the graphic's own canvas
        // so that all graphics are compared in screen pixels.
        const float bottom = engine::WorldToScreenPoint(canvas->EventCamera(), corners[0]).y;
        EXPECT_GE(bottom, lowestAllowed) << graphic->Object().Name() << " reaches down to " << bottom;
        ++seen;
    }
    // Without this, a scene showing no interface at all would pass.
    EXPECT_GT(seen, 5) << "the top bar is on show";
}

INSTANTIATE_TEST_SUITE_P(Phones, RunningLayout, ::testing::Values(Screen{1080, 1920}, Screen{1125, 2436}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Test names may not contain spaces, so this gives "1080x1920" where
                             // PrintTo writes "1080 x 1920".
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
