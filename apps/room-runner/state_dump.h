#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace room_runner {

// The game's state as one JSON object: frame, gameTime, level, money, character, room, panels, pools,
// timers, tweens, objects, prefs and the error lines logged during the run.
nlohmann::json DumpState(engine::App& app, const std::vector<std::string>& errors);

}  // namespace room_runner
