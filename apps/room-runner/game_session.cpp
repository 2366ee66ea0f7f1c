#include "apps/room-runner/game_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "apps/room-runner/autoplay.h"
#include "apps/room-runner/graphics.h"
#include "apps/room-runner/input_file.h"
#include "apps/room-runner/level_report.h"
#include "apps/room-runner/level_templates_check.h"
#include "apps/room-runner/merged_input.h"
#include "apps/room-runner/recorder.h"
#include "apps/room-runner/run_limits.h"
#include "apps/room-runner/scratch_folder.h"
#include "apps/room-runner/state_dump.h"
#include "apps/room-runner/stop_signals.h"
#include "engine/app/app.h"
#include "engine/assets/asset_catalog.h"
#ifndef __EMSCRIPTEN__
#include "engine/audio/sdl_audio_device.h"
#endif
#include "engine/log/log.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/time/virtual_time_source.h"
#include "engine/time/wall_time_source.h"
#include "engine/window/window.h"
#include "src/bootstrap/register_game_components.h"

namespace room_runner {
namespace {

// The content the game cannot start without.
constexpr const char* kRequiredTemplates[] = {"Scene",     "Level1",       "Level2",   "Level3",
                                              "GamePanel", "VictoryPanel", "CoinPanel"};

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "room-runner: %s\n", message.c_str());
    return status;
}

// The folder frames are saved in, made when missing; the problem when it cannot be written.
std::optional<std::string> PrepareCaptureFolder(const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (!failed && !std::filesystem::is_directory(folder, failed)) {
        failed = std::make_error_code(std::errc::not_a_directory);
    }
    if (!failed && ::access(folder.c_str(), W_OK) != 0) {
        failed = std::error_code(errno, std::generic_category());
    }
    if (failed) {
        return "--capture-dir: cannot write " + folder.string() + ": " + failed.message();
    }
    return std::nullopt;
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

engine::AppSettings SettingsFrom(const Options& options, const std::filesystem::path& dataFolder) {
    engine::AppSettings settings;
    settings.seed = options.seed;
    settings.paceFrames = !options.headless;
    settings.platform.dataFolder = dataFolder;
    if (options.screenWidth) {
        settings.platform.screenWidth = *options.screenWidth;
        settings.platform.screenHeight = *options.screenHeight;
    }
    if (options.deviceModel) {
        settings.platform.deviceModel = *options.deviceModel;
    }
    return settings;
}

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
    // Checked without emptying it: a recording already there stays until the new one replaces it.
    if (!options.recordFile.empty() && !std::ofstream(options.recordFile, std::ios::app)) {
        return Fail(2, "--record: cannot write " + options.recordFile.string());
    }
    InputRecording recording;
    if (!options.captureDir.empty()) {
        if (const auto problem = PrepareCaptureFolder(options.captureDir)) {
            return Fail(2, *problem);
        }
    }
    // From here on a signal ends the run the way closing the window does.
    const StopSignals stopSignals;
    // Headless runs are repeatable: unless a data folder is named they start from a fresh one.
    std::unique_ptr<ScratchFolder> scratchData;
    std::filesystem::path dataFolder = options.dataDir;
    if (options.headless && dataFolder.empty()) {
        std::string problem;
        scratchData = ScratchFolder::Create(problem);
        if (!scratchData) {
            return Fail(1, "no data folder for the run: " + problem + " (try --data-dir)");
        }
        dataFolder = scratchData->Path();
    }
    const LogTap tap(logFile.is_open() ? &logFile : nullptr);
    // Every contact logs a line; the terminal shows what needs attention, --log keeps everything.
    engine::Logger::Instance().SetStderrLevel(engine::LogLevel::Warning);

    std::unique_ptr<engine::TimeSource> time;
    // A recorded window session keeps to exact frames too, so that its replay lands on the same state.
    if (options.headless || !options.recordFile.empty()) {
        time = std::make_unique<engine::VirtualTimeSource>();
    } else {
        time = std::make_unique<engine::WallTimeSource>();
    }
    engine::App app(SettingsFrom(options, dataFolder), std::move(time));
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
#ifndef __EMSCRIPTEN__  // the page's sound comes with its own device
    if (graphics && graphics->GetWindow()) {
        std::string problem;
        if (auto audio = engine::SdlAudioDevice::Open(problem)) {
            app.SetAudioDevice(std::move(audio));
        } else {
            engine::LogWarning("No sound: " + problem);
        }
    }
#endif
    auto input = std::make_unique<MergedInput>();
    if (graphics && graphics->GetWindow()) {
        input->Add(graphics->GetWindow()->CreateInputSource());
    }
    if (options.autoplay) {
        input->Add(std::make_unique<Autoplay>());
    } else if (script) {
        input->Add(std::move(script));
    }
    if (!options.recordFile.empty()) {
        app.SetInputSource(std::make_unique<RecordingInput>(std::move(input), recording));
    } else if (!input->Empty()) {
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
    const RunLimits limits = LimitsFor(options);
    long long frames = 0;
    while ((!limits.frames || frames < *limits.frames) && !app.QuitRequested() && !StopSignals::Received() &&
           !(limits.levels && report.Completed() >= *limits.levels)) {
        app.StepFrame();
        ++frames;
        report.Observe();
    }
    if (const int signal = StopSignals::Received()) {
        std::fprintf(stderr, "room-runner: stopped by %s\n", StopSignals::Name(signal));
    }

    std::string recordProblem;
    if (!options.recordFile.empty() && !recording.Write(options.recordFile, recordProblem)) {
        engine::LogError("--record: " + recordProblem);
    }
    if (graphics) {
        // A capture that fails to be written is an error line of the run, in the dump too.
        graphics->FinishCaptures();
    }
    if (!options.dumpStateFile.empty()) {
        std::ofstream(options.dumpStateFile, std::ios::trunc) << DumpState(app, tap.Errors()).dump(2) << '\n';
    }
    std::printf("room-runner: frames=%lld game-time=%.3fs mode=%s seed=%llu objects=%d\n", frames,
                app.GetClock().Time(), options.headless ? "headless" : "window",
                static_cast<unsigned long long>(options.seed), app.GetScene().ObjectCount());
    if (!recordProblem.empty()) {
        return Fail(1, "--record: " + recordProblem);
    }
    if (limits.levels && report.Completed() < *limits.levels) {
        return Fail(1, "stopped after " + std::to_string(frames) + " frames with " +
                           std::to_string(report.Completed()) + " of " + std::to_string(*limits.levels) +
                           " levels completed");
    }
    return 0;
}

}  // namespace room_runner
