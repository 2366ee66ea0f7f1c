#include "apps/room-runner/game_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "apps/room-runner/autoplay.h"
#include "apps/room-runner/content_reload.h"
#include "apps/room-runner/graphics.h"
#include "apps/room-runner/input_file.h"
#include "apps/room-runner/level_report.h"
#include "apps/room-runner/level_templates_check.h"
#include "apps/room-runner/loop_frame.h"
#include "apps/room-runner/merged_input.h"
#include "apps/room-runner/output_file.h"
#include "apps/room-runner/recorder.h"
#include "apps/room-runner/run_limits.h"
#include "apps/room-runner/state_dump.h"
#include "apps/room-runner/stop_signals.h"
#include "engine/app/app.h"
#include "engine/app/data_folder_lock.h"
#include "engine/app/main_loop.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/open_audio_device.h"
#include "engine/common/scratch_folder.h"
#include "engine/log/log.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/time/virtual_time_source.h"
#include "engine/time/wall_time_source.h"
#include "engine/window/window.h"
#include "src/bootstrap/register_game_components.h"

namespace room_runner {
namespace {

// Hands `status` back so that a caller can print the reason and return in one statement. The text
// goes to stderr, apart from the summary on stdout.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "room-runner: %s\n", message.c_str());
    return status;
}

// The folder frames are saved in, made when missing; the problem when it cannot be written.
std::optional<std::string> PrepareCaptureFolder(const std::filesystem::path& folder) {
    // One error code runs through the three checks, and each later check is made only while it is
    // clear, so the message tells the first problem met.
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (!failed && !std::filesystem::is_directory(folder, failed)) {
        failed = std::make_error_code(std::errc::not_a_directory);
    }
    // An existing read-only folder passes the checks above, so write permission is asked for
    // separately.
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
    explicit LogTap(OutputWriter* file) : file_(file) {
        id_ = engine::Logger::Instance().AttachSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) {
                errors_.emplace_back(text);
            }
            if (file_) {
                file_->Write(std::string(engine::LogLevelName(level)) + ": " + std::string(text) + '\n');
            }
        });
    }
    ~LogTap() { engine::Logger::Instance().DetachSink(id_); }
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    const std::vector<std::string>& Errors() const { return errors_; }
    // An error line of the run that has been told otherwise.
    void Keep(std::string error) { errors_.push_back(std::move(error)); }

private:
    OutputWriter* file_;
    engine::Logger::SinkId id_;
    std::vector<std::string> errors_;
};

std::string ScreenText(std::pair<int, int> screen) {
    return std::to_string(screen.first) + "x" + std::to_string(screen.second);
}

// A replay plays as its recording did: at the recording's screen size and with its seed, unless the
// command line chooses others. Gives the warnings of a replay that differs from its recording.
std::vector<std::string> TakeRecordedSettings(const InputScript& script, const std::filesystem::path& file,
                                              Options& options) {
    std::vector<std::string> warnings;
    const std::string name = file.string();
    if (script.screen) {
        const std::pair<int, int> ownDefault =
            options.headless
                ? std::pair{engine::PlatformSettings{}.screenWidth, engine::PlatformSettings{}.screenHeight}
                : std::pair{Graphics::Settings{}.windowWidth, Graphics::Settings{}.windowHeight};
        if (!options.screenWidth) {
            if (*script.screen != ownDefault) {
                warnings.push_back(name + " was recorded at " + ScreenText(*script.screen) +
                                   ": replayed at that size rather than " + ScreenText(ownDefault) +
                                   " (--screen chooses)");
            }
            options.screenWidth = script.screen->first;
            options.screenHeight = script.screen->second;
        } else if (std::pair{*options.screenWidth, *options.screenHeight} != *script.screen) {
            warnings.push_back(
                name + " was recorded at " + ScreenText(*script.screen) + ", replayed at --screen " +
                ScreenText({*options.screenWidth, *options.screenHeight}) + ": it may play differently");
        }
    }
    if (script.seed && *script.seed != options.seed) {
        const std::string recorded = std::to_string(*script.seed);
        if (!options.seedGiven) {
            warnings.push_back(name + " was recorded with seed " + recorded +
                               ": replayed with it (--seed chooses)");
            options.seed = *script.seed;
        } else {
            warnings.push_back(name + " was recorded with seed " + recorded + ", replayed with --seed " +
                               std::to_string(options.seed) + ": it may play differently");
        }
    }
    return warnings;
}

// Where an output option writes, or the message refusing it.
std::optional<std::string> CheckOutput(std::string_view option, const std::filesystem::path& file,
                                       std::optional<OutputFile>& output) {
    if (file.empty()) {
        return std::nullopt;
    }
    auto checked = CheckOutputFile(option, file);
    if (auto* problem = std::get_if<std::string>(&checked)) {
        return *problem;
    }
    output = std::get<OutputFile>(checked);
    return std::nullopt;
}

// The folder the player's data is in: the one the app is given, or the platform's default.
std::filesystem::path PlayerFolder(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? engine::Platform::DefaultDataFolder() : dataFolder;
}

}  // namespace

engine::AppSettings SettingsFrom(const Options& options, const std::filesystem::path& dataFolder) {
    engine::AppSettings settings;
    settings.seed = options.seed;
    // A window sleeps to the frame rate, unless the loop already waits for the display.
    settings.paceFrames = !options.headless && !engine::kMainLoopPacesFrames;
    settings.platform.dataFolder = dataFolder;
    settings.platform.assetsFolder = options.assetsDir;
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
    if (auto problem = CheckRequiredTemplates(app.GetAssets())) {
        return problem;
    }
    if (!engine::Instantiate(*app.GetAssets().Load<engine::Template>("Scene"), app.GetScene(), nullptr, true,
                             &app.GetAssets())) {
        return "content is broken: the scene could not be built";
    }
    return std::nullopt;
}

struct GameSession::Parts {
    std::unique_ptr<OutputWriter> logFile;
    std::optional<OutputFile> dumpFile;
    std::unique_ptr<RecordingFile> recording;
    std::unique_ptr<StopSignals> stopSignals;
    std::unique_ptr<engine::ScratchFolder> scratchData;
    std::unique_ptr<engine::DataFolderLock> dataLock;
    std::unique_ptr<LogTap> tap;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<LevelReport> report;
    std::unique_ptr<ContentReload> reload;
    RunLimits limits;
};

// Public so that make_unique can call it, but Token is private, which leaves Start as the way to
// get a session.
GameSession::GameSession(Token) : parts_(std::make_unique<Parts>()) {}

// Defined here because deleting Parts needs its full definition, which the header only declares.
GameSession::~GameSession() = default;

namespace {

// Why a run cannot start, with its exit status.
struct StartFailure {
    int status;
    std::string message;
};
using StartProblem = std::optional<StartFailure>;

// The replay of --input, with the recorded screen and seed taken into `options` and the warnings the
// replay gives; none without --input.
StartProblem ReadReplay(Options& options, std::unique_ptr<engine::ScriptedInput>& script,
                        std::vector<std::string>& warnings) {
    if (options.inputFile.empty()) {
        return std::nullopt;
    }
    InputFileResult loaded = LoadInputFile(options.inputFile);
    if (const auto* problem = std::get_if<std::string>(&loaded)) {
        return StartFailure{2, *problem};
    }
    InputScript& read = std::get<InputScript>(loaded);
    warnings = TakeRecordedSettings(read, options.inputFile, options);
    if (!read.note.empty()) {
        warnings.insert(warnings.begin(), read.note);
    }
    script = std::move(read.events);
    return std::nullopt;
}

// The files the run writes, each checked before the run starts; the log and the recording opened.
StartProblem OpenOutputs(const Options& options, std::unique_ptr<OutputWriter>& log,
                         std::optional<OutputFile>& dump, std::unique_ptr<RecordingFile>& recording) {
    std::optional<OutputFile> logFile;
    std::optional<OutputFile> recordFile;
    for (const auto& [option, file, output] : {std::tuple{"--log", options.logFile, &logFile},
                                               std::tuple{"--record", options.recordFile, &recordFile},
                                               std::tuple{"--dump-state", options.dumpStateFile, &dump}}) {
        if (const auto problem = CheckOutput(option, file, *output)) {
            return StartFailure{2, *problem};
        }
    }
    std::string unopened;
    if (logFile) {
        // The log takes the last one's place at once, and grows as the run goes.
        log = OutputWriter::Open(*logFile, unopened);
        if (!log || !log->Publish()) {
            return StartFailure{2, "--log: " + (log ? log->Problem() : unopened)};
        }
    }
    if (recordFile) {
        recording = RecordingFile::Open(*recordFile, unopened);
        if (!recording) {
            return StartFailure{2, "--record: " + unopened};
        }
    }
    if (!options.captureDir.empty()) {
        if (const auto problem = PrepareCaptureFolder(options.captureDir)) {
            return StartFailure{2, *problem};
        }
    }
    return std::nullopt;
}

// The folder the player's data is kept in, and held for the run: headless runs are repeatable, so unless
// a data folder is named they start from a fresh one. `dataFolder` is as the app is told (empty: the
// platform's default).
StartProblem TakeDataFolder(const Options& options, std::unique_ptr<engine::ScratchFolder>& scratch,
                            std::unique_ptr<engine::DataFolderLock>& lock,
                            std::filesystem::path& dataFolder) {
    dataFolder = options.dataDir;
    if (options.headless && dataFolder.empty()) {
        std::string problem;
        scratch = engine::ScratchFolder::Create("room-runner", problem);
        if (!scratch) {
            return StartFailure{1, "no data folder for the run: " + problem + " (try --data-dir)"};
        }
        dataFolder = scratch->Path();
    }
    std::string problem;
    lock = engine::DataFolderLock::Acquire(PlayerFolder(dataFolder), problem);
    if (!lock) {
        return StartFailure{2, problem};
    }
    return std::nullopt;
}

std::unique_ptr<engine::App> MakeApp(const Options& options, const std::filesystem::path& dataFolder) {
    std::unique_ptr<engine::TimeSource> time;
    // A recorded window session keeps to exact frames too, so that its replay lands on the same state.
    if (options.headless || !options.recordFile.empty()) {
        time = std::make_unique<engine::VirtualTimeSource>();
    } else {
        time = std::make_unique<engine::WallTimeSource>();
    }
    engine::AppSettings settings = SettingsFrom(options, dataFolder);
    // The old progress is kept, aside; when it cannot be moved, the run leaves it alone.
    if (options.fresh && !engine::PreferenceStore::SetAside(PlayerFolder(dataFolder))) {
        settings.preferences = engine::PreferenceStorage::Memory;
    }
    auto app = std::make_unique<engine::App>(std::move(settings), std::move(time));
    app->GetClock().SetTargetFrameRate(60);
    return app;
}

// Graphics are set up only to show a window or to save frames; a window plays sound too.
StartProblem OpenGraphics(const Options& options, engine::App& app, std::unique_ptr<Graphics>& graphics) {
    if (options.headless && options.captureDir.empty()) {
        return std::nullopt;
    }
    Graphics::Settings drawing;
    drawing.window = !options.headless;
    drawing.windowWidth = options.screenWidth.value_or(drawing.windowWidth);
    drawing.windowHeight = options.screenHeight.value_or(drawing.windowHeight);
    drawing.captureDir = options.captureDir;
    drawing.captureEvery = options.captureEvery.value_or(1);
    std::string problem;
    graphics = Graphics::Open(drawing, app, problem);
    if (!graphics) {
        return StartFailure{1, (options.headless ? "cannot draw offscreen: " : "cannot open a window: ") +
                                   problem + (options.headless ? "" : " (try --headless)")};
    }
    if (graphics->GetWindow()) {
        if (auto audio = engine::OpenAudioDevice(problem)) {
            app.SetAudioDevice(std::move(audio));
        } else {
            engine::LogWarning("No sound: " + problem);
        }
    }
    return std::nullopt;
}

// The window's input, then the built-in player's or the replay's, through the recording when there is one.
void ConnectInput(const Options& options, engine::App& app, Graphics* graphics,
                  std::unique_ptr<engine::ScriptedInput> script, RecordingFile* recording) {
    auto input = std::make_unique<MergedInput>();
    if (graphics && graphics->GetWindow()) {
        input->Add(graphics->GetWindow()->CreateInputSource());
    }
    if (options.autoplay) {
        input->Add(std::make_unique<Autoplay>());
    } else if (script) {
        input->Add(std::move(script));
    }
    if (recording) {
        const engine::Platform& platform = app.GetPlatform();
        recording->Begin({platform.ScreenWidth(), platform.ScreenHeight(), options.seed});
        app.SetInputSource(std::make_unique<RecordingInput>(std::move(input), *recording));
    } else if (!input->Empty()) {
        app.SetInputSource(std::move(input));
    }
}

// A line per level on stdout for the built-in player; counted only otherwise.
std::unique_ptr<LevelReport> LevelLines(const Options& options) {
    if (!options.autoplay) {
        return std::make_unique<LevelReport>(LevelReport::Line());
    }
    return std::make_unique<LevelReport>([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
}

}  // namespace

std::optional<std::string> GameSession::Prepare(int& status) {
    Parts& parts = *parts_;
    std::unique_ptr<engine::ScriptedInput> script;
    std::vector<std::string> replayWarnings;
    std::filesystem::path dataFolder;
    StartProblem failure = ReadReplay(options_, script, replayWarnings);
    if (!failure) {
        failure = OpenOutputs(options_, parts.logFile, parts.dumpFile, parts.recording);
    }
    if (!failure) {
        // From here on a signal ends the run the way closing the window does.
        parts.stopSignals = std::make_unique<StopSignals>();
        failure = TakeDataFolder(options_, parts.scratchData, parts.dataLock, dataFolder);
    }
    if (failure) {
        status = failure->status;
        return failure->message;
    }
    parts.tap = std::make_unique<LogTap>(parts.logFile.get());
    // Every contact logs a line; the terminal shows what needs attention, --log keeps everything.
    engine::Logger::Instance().SetStderrLevel(engine::LogLevel::Warning);
    for (const std::string& warning : replayWarnings) {
        engine::LogWarning(warning);
    }
    parts.app = MakeApp(options_, dataFolder);
    if (const StartProblem noGraphics = OpenGraphics(options_, *parts.app, parts.graphics)) {
        status = noGraphics->status;
        return noGraphics->message;
    }
    ConnectInput(options_, *parts.app, parts.graphics.get(), std::move(script), parts.recording.get());
    if (auto problem = StartGame(*parts.app)) {
        status = 1;
        return problem;
    }
    if (options_.watch) {
        parts.reload = std::make_unique<ContentReload>(*parts.app);
    }
    parts.report = LevelLines(options_);
    parts.limits = LimitsFor(options_);
    return std::nullopt;
}

std::unique_ptr<GameSession> GameSession::Start(const Options& options, int& status) {
    auto session = std::make_unique<GameSession>(Token{});
    session->options_ = options;
    if (const auto problem = session->Prepare(status)) {
        status = Fail(status, *problem);
        return nullptr;
    }
    return session;
}

bool GameSession::Step() {
    Parts& parts = *parts_;
    const RunLimits& limits = parts.limits;
    if ((limits.frames && frames_ >= *limits.frames) || parts.app->QuitRequested() ||
        StopSignals::Received() || (limits.levels && parts.report->Completed() >= *limits.levels)) {
        return false;
    }
    if (parts.reload) {
        parts.reload->Poll();
    }
    parts.app->StepFrame();
    ++frames_;
    parts.report->Observe();
    return true;
}

std::vector<std::string> GameSession::WriteOutputs() {
    Parts& parts = *parts_;
    // Each output that could not be written fails the run, and is an error line of its dump.
    std::vector<std::string> failed;
    const auto failedTo = [&failed, &parts](const std::string& what) {
        parts.tap->Keep(what);
        failed.push_back(what);
    };
    std::string recordProblem;
    if (parts.recording && !parts.recording->Finish(recordProblem)) {
        failedTo("--record: " + recordProblem);
    }
    if (parts.graphics) {
        if (const int lost = parts.graphics->FinishCaptures(); lost > 0) {
            failedTo("--capture-dir: " + std::to_string(lost) + " frames could not be saved");
        }
    }
    if (parts.logFile && !parts.logFile->Close()) {
        failedTo("--log: " + parts.logFile->Problem());
    }
    if (parts.dumpFile) {
        if (const auto problem = ReplaceFile(*parts.dumpFile, State().dump(2) + '\n')) {
            failed.push_back("--dump-state: " + *problem);
        }
    }
    return failed;
}

int GameSession::Finish() {
    Parts& parts = *parts_;
    engine::App& app = *parts.app;
    if (const int signal = StopSignals::Received()) {
        std::fprintf(stderr, "room-runner: stopped by %s\n", StopSignals::Name(signal));
    }
    const std::vector<std::string> failed = WriteOutputs();
    std::printf("room-runner: frames=%lld game-time=%.3fs mode=%s seed=%llu objects=%d\n", frames_,
                app.GetClock().Time(), options_.headless ? "headless" : "window",
                static_cast<unsigned long long>(options_.seed), app.GetScene().ObjectCount());
    std::fflush(stdout);
    if (!failed.empty()) {
        for (const std::string& what : failed) {
            Fail(1, what);
        }
        return 1;
    }
    if (parts.limits.levels && parts.report->Completed() < *parts.limits.levels) {
        return Fail(1, "stopped after " + std::to_string(frames_) + " frames with " +
                           std::to_string(parts.report->Completed()) + " of " +
                           std::to_string(*parts.limits.levels) + " levels completed");
    }
    return 0;
}

// Reads the app and the tap, which both exist once Start has succeeded, and may be called before
// or after Finish.
nlohmann::json GameSession::State() const {
    return DumpState(*parts_->app, parts_->tap->Errors());
}

int RunGame(const Options& options) {
    int status = 0;
    const std::shared_ptr<GameSession> session = GameSession::Start(options, status);
    if (!session) {
        return status;
    }
    // Shared with the loop's functions: in the browser they outlive this call.
    const auto finalStatus = std::make_shared<int>(0);
    engine::RunMainLoop(LoopFrame(session), [session, finalStatus] { *finalStatus = session->Finish(); });
    // Holds what Finish returned if the loop has ended by now, and the initial 0 if it is still to
    // run.
    return *finalStatus;
}

}  // namespace room_runner
