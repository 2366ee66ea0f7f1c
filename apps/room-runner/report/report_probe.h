#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/ref.h"

class BuyDoor;
class LevelBehaviour;
class PlayerController;

namespace room_runner {

// One door of a level as the character reached it.
struct DoorFigures {
    int door = 0;  // 1 for the first door on the track
    int price = 0;
    bool afforded = false;  // the money covered the price as the character reached the door
};

// What one level did to the economy.
struct LevelFigures {
    int number = 0;  // the level number, 1 for the first level played
    int room = 0;    // the room furnished, 1 to 3
    int collected = 0;
    int lostToGates = 0;
    int spent = 0;
    int bought = 0;
    bool finishedRoom = false;  // the level brought its room to its goal
    std::vector<DoorFigures> doors;
};

nlohmann::json ToJson(const LevelFigures& level);
LevelFigures LevelFiguresFrom(const nlohmann::json& json);  // throws nlohmann::json::exception

// Watches the level flow once per frame, as LevelReport does, and keeps the figures of every level
// completed: money collected, lost to gates and spent on items (from the counter's changes from frame
// to frame and the items that became owned), items bought, and the doors reached with the money then.
class EconomyProbe {
public:
    // Call once at the end of every frame.
    void Observe();
    const std::vector<LevelFigures>& Completed() const { return completed_; }

private:
    struct Door {
        engine::Ref<BuyDoor> door;
        int number = 0;
        bool reached = false;
    };

    void Begin(LevelBehaviour* level, int number);
    void WatchDoors(int moneyBefore);

    std::vector<LevelFigures> completed_;
    LevelFigures current_;
    engine::Ref<LevelBehaviour> level_;
    engine::Ref<PlayerController> player_;
    int levelNumber_ = 0;
    int money_ = 0;
    std::set<std::string> owned_;
    std::vector<Door> doors_;
};

}  // namespace room_runner
