/*
 * Opens a real window, runs a few app frames that draw into it, then closes it through an SDL quit
 * event. The window supplies the app's input source, and a render hook draws, presents and swaps
 * once a frame.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/app/app.h"
#include "engine/gl/renderer.h"
#include "engine/time/virtual_time_source.h"
#include "engine/window/window.h"
#include "tests/engine/gl/pin_loaded_libraries.h"
#include "tests/support/app_fixture.h"

namespace window_test {
namespace {

class WindowTest : public test_support::AppFixture {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display. Skipping in SetUp keeps the test
        // body from running.
        if ((!display || !*display) && (!wayland || !*wayland)) {
            GTEST_SKIP() << "no display here (run under xvfb-run to open a real window)";
        }
    }
};

TEST_F(WindowTest, OpensPortraitDrawsAndQuitsTheAppWhenClosed) {
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    gl_test::PinLoadedLibraries();
    // Cross-multiplied so that 9:16 is checked exactly, without a division that rounds.
    EXPECT_EQ(window->Width() * 960, window->Height() * 540);

    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create({}, error);
    ASSERT_TRUE(renderer) << error;
    App().SetInputSource(window->CreateInputSource());
    App().AddHook(engine::FrameStage::Render, [&] {
        renderer->Render(Scene(), window->Width(), window->Height());
        renderer->Present(window->Width(), window->Height());
        window->Swap();
    });
    EXPECT_EQ(App().RunFrames(3), 3);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The frame that meets the quit event still counts, so 1 of the 10 runs.
    EXPECT_EQ(App().RunFrames(10), 1);
    EXPECT_TRUE(window->CloseRequested());
    EXPECT_TRUE(App().QuitRequested());

    // The order matters: the app drops the window's input source first, and the renderer goes
    // while its window still exists.
    App().SetInputSource(nullptr);
    renderer.reset();
    window.reset();
}

}  // namespace
}  // namespace window_test
