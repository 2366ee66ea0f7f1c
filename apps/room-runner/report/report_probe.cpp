/*
 * Derives a level's economy figures by comparing the coin counter and the owned furniture with
 * what was seen the frame before, and converts such figures to and from JSON. While the level
 * stays the same, Observe books the differences into the running record. When the level object or
 * its number changes, it stores or drops that record and Begin takes a new starting point.
 */
#include "apps/room-runner/report/report_probe.h"

#include "src/gameplay/buy_door.h"
#include "src/gameplay/player_controller.h"
#include "src/level/furniture.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"

namespace room_runner {
namespace {

using nlohmann::json;

// A door counts as reached this far in front of the character: past the last prop before it, short of
// its trigger.
constexpr float kDoorReach = 1.5f;

}  // namespace

json ToJson(const LevelFigures& level) {
    json doors = json::array();
    for (const DoorFigures& door : level.doors) {
        doors.push_back({{"door", door.door}, {"price", door.price}, {"afforded", door.afforded}});
    }
    return {{"number", level.number},
            {"room", level.room},
            {"collected", level.collected},
            {"lostToGates", level.lostToGates},
            {"spent", level.spent},
            {"bought", level.bought},
            {"finishedRoom", level.finishedRoom},
            {"doors", std::move(doors)}};
}

// Reads the keys ToJson writes, so the two must change together. A missing key or a value of the
// wrong type throws; extra keys are ignored.
LevelFigures LevelFiguresFrom(const json& json) {
    LevelFigures level;
    level.number = json.at("number").get<int>();
    level.room = json.at("room").get<int>();
    level.collected = json.at("collected").get<int>();
    level.lostToGates = json.at("lostToGates").get<int>();
    level.spent = json.at("spent").get<int>();
    level.bought = json.at("bought").get<int>();
    level.finishedRoom = json.at("finishedRoom").get<bool>();
    for (const nlohmann::json& door : json.at("doors")) {
        level.doors.push_back(
            {door.at("door").get<int>(), door.at("price").get<int>(), door.at("afforded").get<bool>()});
    }
    return level;
}

void EconomyProbe::Observe() {
    VellFramework::LevelManager* levels = VellFramework::LevelManager::VInstance();
    const VellFramework::GameManager* game = VellFramework::GameManager::VInstance();
    if (!levels || !game) {
        return;
    }
    LevelBehaviour* level = levels->currentLevel.Get();
    const int number = levels->levelNumber();
    // A restart gives a new object with the same number, so its unfinished figures are dropped.
    // Only a step up by exactly one, such as 4 to 5, counts as completion.
    if (level != level_.Get() || number != levelNumber_) {
        const RoomController* room = level ? level->roomController.Get() : nullptr;
        // The level number is at least 1, so taking one off cannot wrap as adding one to a saved number can.
        if (levelNumber_ != 0 && number - 1 == levelNumber_) {
            // The goal shows only afterwards, when the next level furnishes a different room.
            // Without a next room the flag stays false.
            current_.finishedRoom = room && room->roomNumber != current_.room;
            completed_.push_back(current_);
        }
        Begin(level, number);
        return;
    }
    if (!level) {
        return;
    }
    const int money = game->coinNumber.Value();
    // Doors are tested against last frame's money, because a purchase may already have lowered the
    // counter: with 100 before and 20 now, a door at 80 was still afforded.
    WatchDoors(money_);
    int spentNow = 0;
    if (const RoomController* room = level->roomController.Get()) {
        for (const auto& [name, furniture] : room->furnitures.Entries()) {
            if (furniture && furniture->isHave && owned_.insert(name).second) {
                spentNow += furniture->price;
                ++current_.bought;
            }
        }
    }
    // With 100 before, 70 now and an item bought for 50, rest is 20, booked as collected. Gains
    // and losses within one frame are netted.
    current_.spent += spentNow;
    // What the counter did besides paying for items: props raise it, gates lower it.
    const int rest = money - money_ + spentNow;
    (rest > 0 ? current_.collected : current_.lostToGates) += rest > 0 ? rest : -rest;
    money_ = money;
}

void EconomyProbe::Begin(LevelBehaviour* level, int number) {
    level_ = level;
    levelNumber_ = number;
    current_ = LevelFigures{};
    current_.number = number;
    owned_.clear();
    doors_.clear();
    const VellFramework::GameManager* game = VellFramework::GameManager::VInstance();
    money_ = game ? game->coinNumber.Value() : 0;
    if (!level) {
        return;
    }
    player_ = level->GetComponentInChildren<PlayerController>(true);
    if (const RoomController* room = level->roomController.Get()) {
        current_.room = room->roomNumber;
        // Items owned at the start go into the set now, so that Observe does not count them as
        // purchases.
        for (const auto& [name, furniture] : room->furnitures.Entries()) {
            if (furniture && furniture->isHave) {
                owned_.insert(name);
            }
        }
    }
    int door = 0;
    for (BuyDoor* found : level->GetComponentsInChildren<BuyDoor>(true)) {
        doors_.push_back({found, ++door, false});
    }
}

void EconomyProbe::WatchDoors(int moneyBefore) {
    const PlayerController* player = player_.Get();
    if (!player) {
        return;
    }
    const float at = player->GetTransform().Position().z;
    for (Door& watched : doors_) {
        const BuyDoor* door = watched.door.Get();
        // A door skipped for being inactive or unnamed is not marked, so it can still be recorded
        // in a later frame.
        if (watched.reached || !door || !door->Object().ActiveInHierarchy() || door->name.empty()) {
            continue;
        }
        // The difference is negative once the character is past the door, so a long frame that
        // jumps over the reach still records it.
        if (door->GetTransform().Position().z - at < kDoorReach) {
            watched.reached = true;
            current_.doors.push_back({watched.number, door->price, moneyBefore >= door->price});
        }
    }
}

}  // namespace room_runner
