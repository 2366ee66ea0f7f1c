#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace content_test {

// What tools/content/economy.py, the one statement of how a runner who never steers plays, makes of the
// shipped content: every level played in turn from a fresh installation until each room is finished.
// The build writes the figures from the shipped data sets (MIDDLE_LANE_FIGURES).
struct DoorFigure {
    float z = 0;
    std::string item;
    int price = 0;
    bool bought = false;
};

struct LevelFigure {
    std::string level;              // "Level2"
    std::string room;               // "Room1"
    int gained = 0;                 // money props met
    int lost = 0;                   // money the gates ask for
    std::vector<DoorFigure> doors;  // the doors left standing, in the order they are met
    bool roomFinished = false;
};

inline std::vector<LevelFigure> MiddleLaneFigures() {
    std::ifstream file(MIDDLE_LANE_FIGURES);
    const nlohmann::json figures = nlohmann::json::parse(file);
    std::vector<LevelFigure> levels;
    for (const nlohmann::json& played : figures) {
        LevelFigure& level = levels.emplace_back();
        level.level = played.at("level").get<std::string>();
        level.room = played.at("room").get<std::string>();
        level.gained = played.at("gained").get<int>();
        level.lost = played.at("lost").get<int>();
        level.roomFinished = played.at("roomFinished").get<bool>();
        for (const nlohmann::json& door : played.at("doors")) {
            level.doors.push_back({door.at("z").get<float>(), door.at("item").get<std::string>(),
                                   door.at("price").get<int>(), door.at("bought").get<bool>()});
        }
    }
    return levels;
}

}  // namespace content_test
