#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/room-runner/options.h"

namespace engine {
class App;
struct AppSettings;
}  // namespace engine

namespace room_runner {

// The settings of the app the command line asks for, with `dataFolder` for the player's data: seed,
// screen and device model, and frames paced to real time in a window.
engine::AppSettings SettingsFrom(const Options& options, const std::filesystem::path& dataFolder);

// Registers the component types, checks the content the game needs and builds the scene in `app`.
// Empty on success, otherwise what is missing or broken.
std::optional<std::string> StartGame(engine::App& app);

// One run of the game as the command line asked: started once, stepped frame by frame by whichever
// loop drives it (a plain one, or the browser's animation frames), finished once.
class GameSession {
    struct Token {
        explicit Token() = default;
    };

public:
    // None when the run cannot start: the reason has been printed and `status` holds the exit status
    // (1 when content is missing or broken, 2 for a bad input, log or state file, or a data folder that
    // another running game holds).
    static std::unique_ptr<GameSession> Start(const Options& options, int& status);

    explicit GameSession(Token);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs one frame when the run has not reached its end (a limit, a quit or a signal); false once it
    // has, without running one.
    bool Step();
    // Writes what the run leaves (recording, captures, state dump, the summary line) and gives the exit
    // status: 0 when the run ended normally, 1 when it did not reach the levels asked for or its
    // recording could not be written. The game stays readable afterwards.
    int Finish();

    // The --dump-state object of the game as it is now.
    nlohmann::json State() const;
    long long Frames() const { return frames_; }

private:
    struct Parts;

    // Checks the command line's files and sets the run up; none when it is ready, else the message,
    // with the exit status in `status`.
    std::optional<std::string> Prepare(int& status);
    // Finishes the recording, the captures and the log, and writes the state dump; what failed.
    std::vector<std::string> WriteOutputs();

    Options options_;
    std::unique_ptr<Parts> parts_;
    long long frames_ = 0;
};

// Plays the game as the command line asked and returns the exit status (see GameSession). In the
// browser it returns once the first frame is scheduled, with 0, and the page runs the session.
int RunGame(const Options& options);

}  // namespace room_runner
