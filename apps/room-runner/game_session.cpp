#include "apps/room-runner/game_session.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "apps/room-runner/autoplay.h"
#include "apps/room-runner/graphics.h"
#include "apps/room-runner/input_file.h"
#include "apps/room-runner/level_report.h"
#include "apps/room-runner/level_templates_check.h"
#include "apps/room-runner/merged_input.h"
#include "apps/room-runner/state_dump.h"
#include "engine/app/app.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/log/log.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/time/virtual_time_source.h"
#include "engine/time/wall_time_source.h"
#include "engine/window/window.h"
#include "src/bootstrap/register_game_components.h"

namespace room_runner {
namespace {

constexpr int kDefaultFrames = 600;
// A level lasts well under a minute; a run asked for N levels gives up after three minutes each.
constexpr int kFramesPerLevelAtMost = 3 * 60 * 60;

// The content the game cannot start without.
constexpr const char* kRequiredTemplates[] = {"Scene",     "Level1",       "Level2",   "Level3",
                                              "GamePanel", "VictoryPanel", "CoinPanel"};

engine::AppSettings SettingsFrom(const Options& options) {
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

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "room-runner: %s\n", message.c_str());
    return status;
}

// Keeps every error line for the state dump and copies every line to the log file, while it lives.
class LogTap {
public:
    explicit LogTap(std::ofstream* file) : file_(file) {
        id_ = engine::Logger::Instance().AttachSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) {
                errors_.emplace_back(text);
            }
            if (file_) {
                *file_ << engine::LogLevelName(level) << ": " << text << '\n';
                file_->flush();
            }
        });
    }
    ~LogTap() { engine::Logger::Instance().DetachSink(id_); }
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    const std::vector<std::string>& Errors() const { return errors_; }

private:
    std::ofstream* file_;
    engine::Logger::SinkId id_;
    std::vector<std::string> errors_;
};

}  // namespace

std::optional<std::string> StartGame(engine::App& app) {
    RegisterGameComponents();
    for (const char* key : kRequiredTemplates) {
        if (!app.GetAssets().Load<engine::Template>(key)) {
            return "content is missing or broken: template \"" + std::string(key) + "\" in " +
                   app.GetPlatform().AssetsFolder().string();
        }
    }
    if (auto problem = CheckLevelTemplates(app.GetAssets())) {
        return problem;
    }
    if (!engine::Instantiate(*app.GetAssets().Load<engine::Template>("Scene"), app.GetScene(), nullptr, true,
                             &app.GetAssets())) {
        return "content is broken: the scene could not be built";
    }
    return std::nullopt;
}

int RunGame(const Options& options) {
    std::unique_ptr<engine::ScriptedInput> script;
    if (!options.inputFile.empty()) {
        InputFileResult loaded = LoadInputFile(options.inputFile);
        if (const auto* problem = std::get_if<std::string>(&loaded)) {
            return Fail(2, *problem);
        }
        script = std::move(std::get<std::unique_ptr<engine::ScriptedInput>>(loaded));
    }
    std::ofstream logFile;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile, std::ios::trunc);
        if (!logFile) {
            return Fail(2, "--log: cannot write " + options.logFile.string());
        }
    }
    if (!options.dumpStateFile.empty() && !std::ofstream(options.dumpStateFile, std::ios::trunc)) {
        return Fail(2, "--dump-state: cannot write " + options.dumpStateFile.string());
    }
    const LogTap tap(logFile.is_open() ? &logFile : nullptr);
    // Every contact logs a line; the terminal shows what needs attention, --log keeps everything.
    engine::Logger::Instance().SetStderrLevel(engine::LogLevel::Warning);

    std::unique_ptr<engine::TimeSource> time;
    if (options.headless) {
        time = std::make_unique<engine::VirtualTimeSource>();
    } else {
        time = std::make_unique<engine::WallTimeSource>();
    }
    engine::App app(SettingsFrom(options), std::move(time));
    app.GetClock().SetTargetFrameRate(60);

    // Graphics are set up only to show a window or to save frames.
    std::unique_ptr<Graphics> graphics;
    if (!options.headless || !options.captureDir.empty()) {
        Graphics::Settings drawing;
        drawing.window = !options.headless;
        drawing.windowWidth = options.screenWidth.value_or(drawing.windowWidth);
        drawing.windowHeight = options.screenHeight.value_or(drawing.windowHeight);
        drawing.captureDir = options.captureDir;
        drawing.captureEvery = options.captureEvery.value_or(1);
        std::string problem;
        graphics = Graphics::Open(drawing, app, problem);
        if (!graphics) {
            return Fail(1, (options.headless ? "cannot draw offscreen: " : "cannot open a window: ") +
                               problem + (options.headless ? "" : " (try --headless)"));
        }
    }
    if (graphics && graphics->GetWindow()) {
        std::string problem;
        if (auto audio = engine::SdlAudioDevice::Open(problem)) {
            app.SetAudioDevice(std::move(audio));
        } else {
            engine::LogWarning("No sound: " + problem);
        }
    }
    auto input = std::make_unique<MergedInput>();
    if (graphics && graphics->GetWindow()) {
        input->Add(graphics->GetWindow()->CreateInputSource());
    }
    if (options.autoplay) {
        input->Add(std::make_unique<Autoplay>());
    } else if (script) {
        input->Add(std::move(script));
    }
    if (!input->Empty()) {
        app.SetInputSource(std::move(input));
    }
    if (const auto problem = StartGame(app)) {
        return Fail(1, *problem);
    }

    LevelReport report(options.autoplay ? LevelReport::Line([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    })
                                        : LevelReport::Line());
    const int frameCap = options.frames   ? *options.frames
                         : options.levels ? *options.levels * kFramesPerLevelAtMost
                                          : kDefaultFrames;
    int frames = 0;
    while (frames < frameCap && !app.QuitRequested() &&
           !(options.levels && report.Completed() >= *options.levels)) {
        app.StepFrame();
        ++frames;
        report.Observe();
    }

    if (!options.dumpStateFile.empty()) {
        std::ofstream(options.dumpStateFile, std::ios::trunc) << DumpState(app, tap.Errors()).dump(2) << '\n';
    }
    std::printf("room-runner: frames=%d game-time=%.3fs mode=%s seed=%llu objects=%d\n", frames,
                app.GetClock().Time(), options.headless ? "headless" : "window",
                static_cast<unsigned long long>(options.seed), app.GetScene().ObjectCount());
    if (options.levels && report.Completed() < *options.levels) {
        return Fail(1, "stopped after " + std::to_string(frames) + " frames with " +
                           std::to_string(report.Completed()) + " of " + std::to_string(*options.levels) +
                           " levels completed");
    }
    return 0;
}

}  // namespace room_runner
