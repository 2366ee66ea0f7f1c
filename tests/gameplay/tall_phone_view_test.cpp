/*
 * Loads the game's own scene at several screen sizes and checks the main camera's field of view on
 * the first level and again after a change of level. Each size is one run of the same test, with
 * the expected angle carried along in the parameter.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/camera.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "src/bootstrap/register_game_components.h"
#include "src/core/mono_singleton.h"
#include "src/level/level_manager.h"
#include "tests/support/app_fixture.h"

namespace {

// The first two members are the input; fieldOfView is the result expected for them.
struct Screen {
    int width;
    int height;
    float fieldOfView;
};

// GoogleTest finds this by its name and argument to print the parameter in messages, so it has to
// stay in the same namespace as Screen.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << " x " << screen.height;
}

// The shipped scene on a screen of the given size.
class TallPhoneView : public test_support::AppFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        // Set before the scene is made, so that components see this size from their creation on.
        App().GetPlatform().SetScreenSize(GetParam().width, GetParam().height);
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterGameComponents();
        const auto scene = App().GetAssets().Load<engine::Template>("Scene");
        // A fatal failure in SetUp keeps the test body from running without a scene.
        ASSERT_TRUE(scene);
        ASSERT_NE(engine::Instantiate(*scene, Scene(), nullptr, true, &App().GetAssets()), nullptr);
    }
};

TEST_P(TallPhoneView, KeepsItsViewOnEveryLevel) {
    StepFrames(2);
    // The pointer is used again after the change of level, so the main camera has to outlive it.
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, GetParam().fieldOfView) << "the first level";

    VellFramework::LevelManager::VInstance()->ShowLevel(2);
    StepFrames(2);
    EXPECT_EQ(camera->fieldOfView, GetParam().fieldOfView) << "the next level";
}

INSTANTIATE_TEST_SUITE_P(Screens, TallPhoneView,
                         ::testing::Values(Screen{1125, 2436, 75}, Screen{1080, 2340, 75},
                                           Screen{750, 1334, 60}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Test names allow no spaces, so this gives "1125x2436" instead of
                             // using the form printed by PrintTo.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
