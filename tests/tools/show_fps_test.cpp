/*
 * Checks the frame rate readout, first as plain text for given frame times and then as the label
 * drawn by a running app on a fixed virtual clock.
 */
#include <gtest/gtest.h>

#include "engine/render/gui.h"
#include "engine/time/virtual_time_source.h"
#include "src/tools/show_fps.h"
#include "tests/support/app_fixture.h"

namespace {

TEST(ShowFps, ShowsWholeFramesPerSecondOfTheSmoothedFrameTime) {
    struct Case {
        float smoothDeltaTime;
        const char* text;
    };
    // The rate is cut down to a whole number, not rounded: 1 / 0.018 is about 55.6 and shows 55. A
    // frame time of 0 shows 0 rather than the result of a division.
    for (const Case& c : {Case{1.0f / 60.0f, "60"}, Case{0.018f, "55"}, Case{1.0f / 30.0f, "30"},
                          Case{0.5f, "2"}, Case{0.0f, "0"}}) {
        SCOPED_TRACE(c.smoothDeltaTime);
        EXPECT_EQ(ShowFps::FpsText(c.smoothDeltaTime), c.text);
    }
}

TEST(ShowFps, DrawsTheReadoutOfTheRunningClockInTheTopLeftCornerInLargeRedText) {
    const struct {
        double frameSeconds;
        const char* text;
    } cases[] = {{1.0 / 60.0, "60"}, {0.018, "55"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets its own app and folder. The folder is declared first so that it outlives
        // the app that uses it.
        const test_support::TempFolder folder;
        engine::AppSettings settings;
        settings.platform.dataFolder = folder.Path();
        settings.preferences = engine::PreferenceStorage::Memory;
        settings.analytics = engine::AnalyticsBackend::Recording;
        engine::App app(settings, std::make_unique<engine::VirtualTimeSource>(c.frameSeconds));
        ShowFps& fps = app.GetScene().CreateObject("Fps").AddComponent<ShowFps>();
        // Thirty equal frames give the smoothed frame time a steady value to read.
        app.RunFrames(30);
        engine::Gui gui;
        fps.DrawGui(gui);
        ASSERT_EQ(gui.Labels().size(), 1u);
        const engine::GuiLabel& label = gui.Labels()[0];
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.area.x, 30);
        EXPECT_EQ(label.area.y, 10);
        EXPECT_EQ(label.area.width, 500);
        EXPECT_EQ(label.area.height, 400);
        EXPECT_EQ(label.style.fontSize, 60);
        EXPECT_EQ(label.style.textColor, engine::Color::Red());
    }
}

}  // namespace
