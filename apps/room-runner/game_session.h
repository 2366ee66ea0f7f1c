#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// Plays the game as the command line asked and returns the exit status: 0 when the run ended normally,
// 1 when content is missing or broken (or the levels asked for were not reached), 2 for a bad input,
// log or state file.
int RunGame(const Options& options);

}  // namespace room_runner
