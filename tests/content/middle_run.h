#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "src/gameplay/buy_door.h"
#include "src/gameplay/destination.h"
#include "src/gameplay/money.h"
#include "src/gameplay/move_around.h"
#include "src/gameplay/reduce_money.h"
#include "src/level/level_behaviour.h"
#include "src/level/room_controller.h"

namespace content_test {

// What a runner who never steers meets: props within this distance of the middle of the track.
inline constexpr float kMiddleLane = 0.75f;

struct MiddleRun {
    int gained = 0;  // money props met
    int lost = 0;    // money the gates ask for
    int spent = 0;   // paid at the doors
    int bought = 0;
};

// Walks the middle lane of a shown level up to its finish, buying at every door the money affords
// through the level's own room. A swinging gate that crosses the middle counts as met.
inline MiddleRun RunMiddleLane(LevelBehaviour& level, bool buy) {
    struct Event {
        float z;
        int money;
        BuyDoor* door;
    };
    std::vector<Event> events;
    const auto inMiddle = [](const engine::Component& prop) {
        return std::abs(prop.GetTransform().Position().x) < kMiddleLane;
    };
    for (Money* money : level.GetComponentsInChildren<Money>()) {
        if (inMiddle(*money)) {
            events.push_back({money->GetTransform().Position().z, money->moneyNumber, nullptr});
        }
    }
    for (ReduceMoney* gate : level.GetComponentsInChildren<ReduceMoney>()) {
        const MoveAround* swing = gate->Object().GetComponent<MoveAround>();
        const bool crosses = swing && swing->isOpen && swing->leftPos.x <= 0 && swing->rightPos.x >= 0;
        if (inMiddle(*gate) || crosses) {
            events.push_back({gate->GetTransform().Position().z, -gate->moneyNumber, nullptr});
        }
    }
    for (BuyDoor* door : level.GetComponentsInChildren<BuyDoor>()) {
        events.push_back({door->GetTransform().Position().z, 0, door});
    }
    const std::vector<Destination*> finishes = level.GetComponentsInChildren<Destination>();
    const float finishZ = finishes.empty() ? 0.0f : finishes.front()->GetTransform().Position().z;
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.z < b.z; });

    MiddleRun run;
    int counter = 0;
    for (const Event& event : events) {
        if (event.z > finishZ) {
            break;
        }
        if (!event.door) {
            (event.money > 0 ? run.gained : run.lost) += std::abs(event.money);
            counter = std::max(0, counter + event.money);
            continue;
        }
        RoomController& room = *level.roomController;
        room.canUnLock = true;  // doors stand seconds apart, far beyond the cooling time
        if (buy && counter >= event.door->price && room.Unlock(event.door->name)) {
            counter -= event.door->price;
            run.spent += event.door->price;
            ++run.bought;
        }
    }
    return run;
}

}  // namespace content_test
