#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/room-runner/options.h"
#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/time/virtual_time_source.h"
#include "engine/time/wall_time_source.h"

namespace {

constexpr int kDefaultFrames = 600;

engine::AppSettings SettingsFrom(const room_runner::Options& options) {
    engine::AppSettings settings;
    settings.seed = options.seed;
    settings.paceFrames = !options.headless;
    settings.platform.dataFolder = options.dataDir;
    if (options.screenWidth) {
        settings.platform.screenWidth = *options.screenWidth;
        settings.platform.screenHeight = *options.screenHeight;
    }
    if (options.deviceModel) {
        settings.platform.deviceModel = *options.deviceModel;
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const room_runner::ParsedOptions parsed = room_runner::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "room-runner: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const room_runner::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(room_runner::UsageText().c_str(), stdout);
        return 0;
    }

    std::unique_ptr<engine::TimeSource> time;
    if (options.headless) {
        time = std::make_unique<engine::VirtualTimeSource>();
    } else {
        engine::Log("No window yet: running the frame loop on the wall clock");
        time = std::make_unique<engine::WallTimeSource>();
    }
    engine::App app(SettingsFrom(options), std::move(time));
    app.GetClock().SetTargetFrameRate(60);

    const int frames = app.RunFrames(options.frames.value_or(kDefaultFrames));

    std::printf("room-runner: frames=%d game-time=%.3fs mode=%s seed=%llu objects=%d\n", frames,
                app.GetClock().Time(), options.headless ? "headless" : "window",
                static_cast<unsigned long long>(options.seed), app.GetScene().ObjectCount());
    return 0;
}
