#include "apps/room-runner/report/report.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "apps/room-runner/autoplay.h"
#include "apps/room-runner/game_session.h"
#include "apps/room-runner/output_file.h"
#include "apps/room-runner/report/report_page.h"
#include "apps/room-runner/report/report_probe.h"
#include "apps/room-runner/run_limits.h"
#include "apps/room-runner/stop_signals.h"
#include "engine/app/app.h"
#include "engine/common/scratch_folder.h"
#include "engine/log/log.h"
#include "engine/time/virtual_time_source.h"
#include "src/data/json_manager.h"
#include "src/level/room_controller.h"

namespace room_runner {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sessions run at once at most, per processor: they compute all the time, so more would only wait.
constexpr int kJobsPerProcessor = 2;
// How long the report waits for its sessions before it looks for a stop signal again.
constexpr int kSignalCheckMilliseconds = 200;

struct Session {
    std::uint64_t seed;
    bool steers;
    bool baseline;  // played with the baseline's assets
};

// "seed N (built-in player)", "seed N (never steers, baseline)": the session as messages name it.
std::string Describe(const Session& session) {
    return "seed " + std::to_string(session.seed) +
           (session.steers ? " (built-in player" : " (never steers") +
           (session.baseline ? ", baseline)" : ")");
}

// Seed 0 is the player of --autoplay; every other seed draws a player who looks less or more far ahead
// and steers more or less quickly, so that the seeds show how far the economy carries different players.
Autoplay::Style StyleFor(const Session& session) {
    Autoplay::Style style;
    style.steers = session.steers;
    if (session.seed != 0) {
        std::mt19937_64 random(session.seed);
        const auto between = [&random](float low, float high) {
            return low + (high - low) * static_cast<float>(random() >> 40) / static_cast<float>(1 << 24);
        };
        style.sightDistance = between(3.0f, 14.0f);
        style.steeringRate = between(1.0f, 8.0f);
    }
    return style;
}

// The room data sets the content was built from, read as the game reads data sets.
json RoomDataSets() {
    json rooms = json::object();
    for (int room = 1; room <= RoomController::kRoomCount; ++room) {
        const std::string name = "Room" + std::to_string(room);
        try {
            json records = VellFramework::JsonManager::VInstance()->ReaderConfig<json>("Data/Rooms_" + name);
            rooms[name] = records.is_array() ? records : json::array({records});
        } catch (const std::exception&) {
            // A content folder without data sets still plays; the page then shows no prices.
        }
    }
    return rooms;
}

// The app of one session, with its data in `dataFolder`.
engine::AppSettings SessionSettings(const Options& options, const Session& session,
                                    const fs::path& dataFolder) {
    engine::AppSettings settings = SettingsFrom(options, dataFolder);
    if (session.baseline) {
        settings.platform.assetsFolder = options.baselineDir;
    }
    settings.seed = session.seed;
    settings.paceFrames = false;
    // A fresh start thrown away at the end: nothing needs to reach the disk, and every write would wait on
    // it.
    settings.preferences = engine::PreferenceStorage::Memory;
    settings.analytics = engine::AnalyticsBackend::Recording;
    return settings;
}

// Plays one session to the end in this process, with its data in `dataFolder`, and gives its figures as
// JSON.
json PlaySession(const Options& options, const Session& session, bool withRooms, const fs::path& dataFolder) {
    std::error_code failed;
    fs::create_directory(dataFolder, failed);
    if (failed) {
        throw std::runtime_error("no data folder: " + failed.message());
    }
    engine::App app(SessionSettings(options, session, dataFolder),
                    std::make_unique<engine::VirtualTimeSource>());
    app.GetClock().SetTargetFrameRate(60);
    app.SetInputSource(std::make_unique<Autoplay>(StyleFor(session)));
    if (const auto problem = StartGame(app)) {
        throw std::runtime_error(*problem);
    }
    EconomyProbe probe;
    const int levels = *options.levels;
    for (std::int64_t frame = 0; frame < std::int64_t{levels} * kFramesPerLevelAtMost &&
                                 static_cast<int>(probe.Completed().size()) < levels;
         ++frame) {
        app.StepFrame();
        probe.Observe();
    }
    if (static_cast<int>(probe.Completed().size()) < levels) {
        throw std::runtime_error(std::to_string(probe.Completed().size()) + " of " + std::to_string(levels) +
                                 " levels completed");
    }
    json figures = {{"levels", json::array()}};
    for (const LevelFigures& level : probe.Completed()) {
        figures["levels"].push_back(ToJson(level));
    }
    if (withRooms) {
        figures["rooms"] = RoomDataSets();
    }
    return figures;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A session in a child process that writes its figures to a pipe.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t session = 0;
    std::string output;
};

// The sessions end with the report, however it ends: a signal that ends the report (even SIGKILL) ends
// them too.
void EndWithParent(pid_t parent) {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, SIG_DFL);
    }
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != parent) {
        ::_exit(1);
    }
}

Child Start(const Options& options, const std::vector<Session>& sessions, std::size_t index,
            const fs::path& scratch) {
    int ends[2];
    if (::pipe(ends) != 0) {
        throw std::runtime_error("cannot make a pipe: " + std::string(std::strerror(errno)));
    }
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        throw std::runtime_error("cannot start a process: " + std::string(std::strerror(error)));
    }
    if (pid == 0) {
        EndWithParent(parent);
        ::close(ends[0]);
        int status = 0;
        try {
            const Session& session = sessions[index];
            // The first session of each version sends the prices it played.
            const bool withRooms = index == 0 || (session.baseline && !sessions[index - 1].baseline);
            const fs::path data = scratch / ("session-" + std::to_string(index));
            status = WriteAll(ends[1], PlaySession(options, session, withRooms, data).dump()) ? 0 : 1;
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "room-runner: %s: %s\n", Describe(sessions[index]).c_str(), failure.what());
            status = 1;
        }
        ::close(ends[1]);
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(ends[1]);
    return {pid, ends[0], index, {}};
}

// Keeps one line on a terminal up to date; elsewhere writes a line at every tenth.
class ProgressLine {
public:
    explicit ProgressLine(std::size_t total) : total_(total), terminal_(::isatty(STDERR_FILENO) != 0) {}

    void Update(std::size_t done, double seconds) {
        const std::size_t tenth = done * 10 / std::max<std::size_t>(total_, 1);
        if (!terminal_ && tenth == lastTenth_ && done != total_) {
            return;
        }
        lastTenth_ = tenth;
        std::fprintf(stderr, "%sreport: %zu of %zu sessions played, %.1f s%s", terminal_ ? "\r" : "", done,
                     total_, seconds, terminal_ && done != total_ ? "" : "\n");
        std::fflush(stderr);
    }

private:
    std::size_t total_;
    bool terminal_;
    std::size_t lastTenth_ = static_cast<std::size_t>(-1);
};

// Ends a child whose pipe is closed and takes its figures (and the room data sets, when it sent them);
// throws naming the session when it failed.
SessionFigures Collect(const Child& child, const Session& session, json& rooms) {
    ::close(child.fd);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    SessionFigures figures{session.seed, session.steers, session.baseline, {}};
    const json result = json::parse(child.output, nullptr, false);
    try {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.is_discarded()) {
            throw std::runtime_error("no figures");
        }
        for (const json& level : result.at("levels")) {
            figures.levels.push_back(LevelFiguresFrom(level));
        }
        if (result.contains("rooms")) {
            rooms = result["rooms"];
        }
    } catch (const std::exception&) {
        throw std::runtime_error(Describe(session) + " failed; no page written");
    }
    return figures;
}

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "room-runner: %s\n", message.c_str());
    return status;
}

// Writes the page and says where; the exit status.
int WritePage(const OutputFile& page, const fs::path& given, const ReportFigures& figures) {
    const std::string text = ReportPage(figures);
    if (const auto problem = ReplaceFile(page, text)) {
        return Fail(1, "--report: " + *problem);
    }
    std::printf("room-runner: report of %zu seeds x %d levels%s in %s (%zu KB), %.1f s with %d processes\n",
                static_cast<std::size_t>(figures.lastSeed - figures.firstSeed + 1), figures.levels,
                figures.baselineFolder.empty() ? "" : " against the baseline", given.string().c_str(),
                text.size() / 1024, figures.seconds, figures.jobs);
    return 0;
}

// The assets folder of --baseline: the folder itself when it holds templates, else its "assets" folder
// (a checkout of the project); none, with the reason, when neither does.
std::optional<fs::path> BaselineAssets(const fs::path& given, std::string& problem) {
    std::error_code error;
    for (const fs::path& folder : {given, given / "assets"}) {
        if (fs::is_directory(folder / "templates", error)) {
            return fs::absolute(folder, error);
        }
    }
    problem = given.string() + " is not an assets folder (it has no templates folder, nor has " +
              (given / "assets").string() + ")";
    return std::nullopt;
}

// Sessions at once: as asked (one per processor by default), but no more than there are sessions, nor
// more than the processors can keep busy.
int JobsFor(const Options& options, std::size_t sessions) {
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int most = processors * kJobsPerProcessor;
    int jobs = options.jobs.value_or(processors);
    if (jobs > most) {
        std::fprintf(stderr, "room-runner: --jobs %d: %d at most (%d per processor) are run at once\n", jobs,
                     most, kJobsPerProcessor);
        jobs = most;
    }
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(jobs), sessions));
}

// The sessions of the report: for each version of the content (the baseline's second) and each seed,
// the built-in player and the runner who never steers.
std::vector<Session> SessionsOf(const Options& played, std::uint64_t firstSeed, std::uint64_t lastSeed) {
    std::vector<Session> sessions;
    for (const bool baseline : {false, true}) {
        if (baseline && played.baselineDir.empty()) {
            break;
        }
        for (std::uint64_t seed = firstSeed;; ++seed) {
            sessions.push_back({seed, true, baseline});
            sessions.push_back({seed, false, baseline});
            if (seed == lastSeed) {
                break;
            }
        }
    }
    return sessions;
}

// Plays the sessions in child processes, at most `jobs` at once, and files each one's figures as it
// ends. Sessions still running when it goes (a session failed, a signal came) are ended with it.
class SessionPool {
public:
    SessionPool(const Options& played, const std::vector<Session>& sessions, int jobs,
                const fs::path& scratch)
        : played_(played), sessions_(sessions), jobs_(jobs), scratch_(scratch) {}
    ~SessionPool() { EndAll(running_); }
    SessionPool(const SessionPool&) = delete;
    SessionPool& operator=(const SessionPool&) = delete;

    // Plays every session into `figures`; throws when one fails or a stop signal comes.
    void PlayAll(ReportFigures& figures, ProgressLine& progress, const std::function<double()>& seconds) {
        while (next_ < sessions_.size() || !running_.empty()) {
            while (next_ < sessions_.size() && static_cast<int>(running_.size()) < jobs_) {
                running_.push_back(Start(played_, sessions_, next_++, scratch_));
            }
            const std::vector<pollfd> watched = Wait();
            for (std::size_t i = watched.size(); i-- > 0;) {
                if (watched[i].revents != 0 && ReadFrom(i, figures)) {
                    progress.Update(++done_, seconds());
                }
            }
        }
    }

private:
    // The pipes of the running sessions once one has something to read, or after a while.
    std::vector<pollfd> Wait() const {
        std::vector<pollfd> watched;
        for (const Child& child : running_) {
            watched.push_back({child.fd, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), kSignalCheckMilliseconds) < 0 && errno != EINTR) {
            throw std::runtime_error("cannot wait for the sessions");
        }
        if (const int signal = StopSignals::Received()) {
            throw std::runtime_error(std::string("stopped by ") + StopSignals::Name(signal) +
                                     "; no page written");
        }
        return watched;
    }

    // Reads what running session `i` wrote; true when it has ended and its figures are filed.
    bool ReadFrom(std::size_t i, ReportFigures& figures) {
        Child& child = running_[i];
        char buffer[1 << 16];
        const ssize_t got = ::read(child.fd, buffer, sizeof buffer);
        if (got > 0) {
            child.output.append(buffer, static_cast<std::size_t>(got));
            return false;
        }
        if (got < 0 && errno == EINTR) {
            return false;
        }
        const Child finished = std::move(child);
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        const Session& session = sessions_[finished.session];
        figures.sessions[finished.session] =
            Collect(finished, session, session.baseline ? figures.baselineRooms : figures.rooms);
        return true;
    }

    // Ends the sessions still running, at once.
    static void EndAll(std::vector<Child>& running) {
        for (const Child& child : running) {
            ::kill(child.pid, SIGKILL);
        }
        for (const Child& child : running) {
            ::close(child.fd);
            ::waitpid(child.pid, nullptr, 0);
        }
        running.clear();
    }

    const Options& played_;
    const std::vector<Session>& sessions_;
    int jobs_;
    fs::path scratch_;
    std::vector<Child> running_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
};

// What the report plays: the options with the baseline's assets folder found, and the folder the
// sessions keep their data in. None, with `status`, when the report cannot be played.
struct ReportSetup {
    Options played;
    std::unique_ptr<engine::ScratchFolder> scratch;
};

std::optional<ReportSetup> SetUp(const Options& options, int& status) {
    // The sessions' data folders, all in one that goes with the report however its sessions end.
    std::string problem;
    ReportSetup setup{options, engine::ScratchFolder::Create("room-runner", problem)};
    if (!setup.scratch) {
        status = Fail(1, "--report: no data folder for the sessions: " + problem);
        return std::nullopt;
    }
    if (!options.baselineDir.empty()) {
        const auto folder = BaselineAssets(options.baselineDir, problem);
        if (!folder) {
            status = Fail(2, "--baseline: " + problem);
            return std::nullopt;
        }
        setup.played.baselineDir = *folder;
    }
    return setup;
}

// The figures of the page before anything is played: what is played, and by how many at once.
ReportFigures FiguresFor(const ReportSetup& setup, std::size_t sessions, int jobs) {
    ReportFigures figures;
    figures.levels = *setup.played.levels;
    std::tie(figures.firstSeed, figures.lastSeed) =
        setup.played.seeds.value_or(std::pair{setup.played.seed, setup.played.seed});
    figures.jobs = jobs;
    figures.baselineFolder = setup.played.baselineDir.string();
    figures.sessions.resize(sessions);
    return figures;
}

}  // namespace

int RunReport(const Options& options) {
    // Checked before anything is played; the page is written only once every session has given its figures.
    const auto checked = CheckOutputFile("--report", options.reportFile);
    if (const auto* problem = std::get_if<std::string>(&checked)) {
        return Fail(2, *problem);
    }
    engine::Logger::Instance().SetStderrLevel(engine::LogLevel::Warning);
    int status = 0;
    const std::optional<ReportSetup> setup = SetUp(options, status);
    if (!setup) {
        return status;
    }
    const auto [firstSeed, lastSeed] = options.seeds.value_or(std::pair{options.seed, options.seed});
    const std::vector<Session> sessions = SessionsOf(setup->played, firstSeed, lastSeed);
    const int jobs = JobsFor(options, sessions.size());
    const auto started = std::chrono::steady_clock::now();
    const std::function<double()> seconds = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    ReportFigures figures = FiguresFor(*setup, sessions.size(), jobs);
    ProgressLine progress(sessions.size());
    // Ctrl+C or SIGTERM end the sessions and the report, with no page.
    const StopSignals stopSignals;
    try {
        SessionPool(setup->played, sessions, jobs, setup->scratch->Path())
            .PlayAll(figures, progress, seconds);
    } catch (const std::exception& failure) {
        return Fail(1, std::string("--report: ") + failure.what());
    }
    figures.seconds = seconds();
    return WritePage(std::get<OutputFile>(checked), options.reportFile, figures);
}

}  // namespace room_runner
