#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "apps/room-runner/game_session.h"
#include "engine/gl/renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/window/offscreen_surface.h"
#include "src/core/mono_singleton.h"
#include "src/data/pref_keys.h"
#include "src/gameplay/player_controller.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "tests/engine/gl/pin_loaded_libraries.h"
#include "tests/support/app_fixture.h"

namespace {

struct StartScreen {
    int width;
    int height;
    int level;
};

void PrintTo(const StartScreen& start, std::ostream* out) {
    *out << start.width << " x " << start.height << ", level " << start.level;
}

// A square of a tenth of the screen's width whose pixels all lie within this of one another, channel by
// channel, reads as an empty area: the ground there shows nothing of itself.
constexpr int kFlatTolerance = 4;

// The shipped game drawn offscreen at a phone's size, waiting for the first touch of a level.
class StartGround : public test_support::AppFixture, public ::testing::WithParamInterface<StartScreen> {
protected:
    void SetUp() override {
        const StartScreen start = GetParam();
        App().GetPlatform().SetScreenSize(start.width, start.height);
        std::string error;
        surface_ = engine::OffscreenSurface::Create(error);
        if (surface_) {
            gl_test::PinLoadedLibraries();
            renderer_ = engine::Renderer::Create({}, error);
        }
        ASSERT_TRUE(renderer_) << "no offscreen renderer: " << error;
    }
    void TearDown() override {
        AppFixture::TearDown();
        renderer_.reset();
        surface_.reset();
    }

    // Channel c of the pixel at x from the left, y from the top (the rows read back run top down).
    int At(int x, int y, int c) const {
        return pixels_[(static_cast<std::size_t>(y) * GetParam().width + x) * 4 + c];
    }

    bool Flat(int x0, int y0, int side) const {
        for (int c = 0; c < 3; ++c) {
            int low = 255;
            int high = 0;
            for (int y = y0; y < y0 + side; ++y) {
                for (int x = x0; x < x0 + side; ++x) {
                    low = std::min(low, At(x, y, c));
                    high = std::max(high, At(x, y, c));
                }
            }
            if (high - low > kFlatTolerance) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::vector<std::uint8_t> pixels_;
};

TEST_P(StartGround, NoFlatColourAreaBelowTheStartOfTheTrack) {
    const StartScreen start = GetParam();
    engine::Prefs::SetInt(kLevelKey, start.level);
    VellFramework::MonoSingletonRegistry::ResetAll();
    App().SetInputSource(std::make_unique<engine::ScriptedInput>());
    const auto problem = room_runner::StartGame(App());
    ASSERT_FALSE(problem) << *problem;
    StepFrames(90);  // the start screen, settled: nobody has touched it
    ASSERT_FALSE(VellFramework::LevelManager::VInstance()->Playing());
    // The world alone: the interface's own panels are flat by design.
    engine::SceneObject* ui = Scene().Find("[UI]");
    ASSERT_NE(ui, nullptr);
    ui->SetActive(false);
    renderer_->Render(Scene(), start.width, start.height);
    pixels_ = renderer_->ReadPixels();
    // Where the runner stands is where the track starts; below it on the screen lies what the camera
    // sees of the ground behind.
    const LevelBehaviour& level = *VellFramework::LevelManager::VInstance()->currentLevel;
    const PlayerController* runner = level.GetComponentInChildren<PlayerController>();
    ASSERT_NE(runner, nullptr);
    const engine::Vector3 feet =
        engine::Camera::Main()->WorldToScreenPoint(runner->GetTransform().Position());
    const int startRow = start.height - 1 - static_cast<int>(feet.y);
    ASSERT_GT(startRow, 0);
    ASSERT_LT(startRow, start.height) << "the start of the track is on the screen";

    const int side = start.width / 10;
    for (int y = startRow; y + side <= start.height; y += side / 2) {
        for (int x = 0; x + side <= start.width; x += side / 2) {
            EXPECT_FALSE(Flat(x, y, side)) << "one flat colour at (" << x << ", " << y << "), " << side
                                           << " pixels square, below the start at row " << startRow;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, StartGround,
                         ::testing::Values(StartScreen{1125, 2436, 1}, StartScreen{1125, 2436, 2},
                                           StartScreen{1125, 2436, 3}, StartScreen{1080, 1920, 1},
                                           StartScreen{1080, 1920, 2}, StartScreen{591, 1280, 3}));

}  // namespace
