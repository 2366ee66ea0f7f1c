/*
 * Checks the balance of the shipped game: what the rooms cost and how many levels it takes to pay
 * for them. The first test instantiates the room templates and compares their prices. The second
 * plays levels in sequence by calculation, with RunMiddleLane collecting and buying, and then
 * reports each win to the level so that saved progress moves on to the next room.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/templates/instantiate.h"
#include "src/data/pref_keys.h"
#include "src/level/furniture.h"
#include "src/pools/res_manager.h"
#include "tests/content/content_fixture.h"
#include "tests/content/middle_run.h"

namespace content_test {
namespace {

class Economy : public ShippedContent {
protected:
    void SetUp() override {
        ShippedContent::SetUp();
        // The managers come after the base set-up, which clears old singletons and registers the
        // component types.
        MakeManagers();
    }
};

struct Prices {
    int lowest = 0;
    int total = 0;
    double mean = 0;
};

TEST_F(Economy, RoomPricesRiseFromRoomToRoom) {
    engine::SceneObject& holder = Scene().CreateObject("Holder");
    std::vector<Prices> rooms;
    for (int number = 1; number <= 3; ++number) {
        const auto source =
            VellFramework::ResManager::VInstance()->Load<engine::Template>("Room" + std::to_string(number));
        ASSERT_TRUE(source);
        const std::vector<Furniture*> items =
            engine::Instantiate(*source, &holder.GetTransform())->GetComponentsInChildren<Furniture>();
        ASSERT_FALSE(items.empty());
        // The lowest price starts from a real item, because a start of 0 would stay below any
        // positive price.
        Prices prices{items.front()->price, 0, 0};
        for (const Furniture* item : items) {
            prices.lowest = std::min(prices.lowest, item->price);
            prices.total += item->price;
        }
        // Divided as doubles to keep the fraction: prices of 10 and 15 give 12.5, not 12.
        prices.mean = static_cast<double>(prices.total) / static_cast<double>(items.size());
        rooms.push_back(prices);
    }
    for (std::size_t i = 1; i < rooms.size(); ++i) {
        SCOPED_TRACE("Room" + std::to_string(i + 1));
        EXPECT_GT(rooms[i].lowest, rooms[i - 1].lowest);
        EXPECT_GT(rooms[i].mean, rooms[i - 1].mean);
        EXPECT_GT(rooms[i].total, rooms[i - 1].total);
    }
}

// Levels played in turn from a fresh installation by a runner who never steers: each collects what a
// decent run does, and each room is finished after three to five levels.
TEST_F(Economy, AStraightRunFinishesEachRoomInThreeToFiveLevels) {
    std::vector<int> levelsPerRoom;
    int levelsInRoom = 0;
    int roomTotal = 0;
    int gainedInRoom = 0;
    for (int played = 0; played < 20 && levelsPerRoom.size() < 3; ++played) {
        LevelBehaviour& level = Show(-1);
        // Remembered now, because winning the level may move the saved room number on; the
        // comparison below detects a finished room that way.
        const int room = Room().roomNumber;
        if (levelsInRoom == 0) {
            roomTotal = 0;
            for (const Furniture* item : Room().GetComponentsInChildren<Furniture>()) {
                roomTotal += item->price;
            }
        }
        const MiddleRun run = RunMiddleLane(level, true);
        std::cout << "Level " << Levels().levelNumber() << " (Room" << room << "): gained " << run.gained
                  << ", gates " << run.lost << ", spent " << run.spent << " on " << run.bought << " items\n";
        if (level.GetComponentsInChildren<BuyDoor>().size() == 5) {
            // A full-length track; shortened ones end early by design.
            EXPECT_GE(run.gained, 600);
            EXPECT_LE(run.gained, 900);
        }
        ++levelsInRoom;
        gainedInRoom += run.gained;

        // The level was only calculated, not run, so play is switched on by hand before the win is
        // reported.
        Levels().SetPlaying(true);
        level.LevelOver(true, {});
        if (engine::Prefs::GetInt(kRoomNumberKey, kRoomNumberDefault) != room) {
            // The ratio is the room's price divided by the mean gain: items worth 2400, finished
            // in 4 levels that gained 3000, give 2400 / 750 = 3.2.
            std::cout << "Room" << room << ": items worth " << roomTotal << ", finished after "
                      << levelsInRoom << " levels; item prices / mean middle-lane money per level = "
                      << static_cast<double>(roomTotal) * levelsInRoom / gainedInRoom << "\n";
            levelsPerRoom.push_back(levelsInRoom);
            levelsInRoom = 0;
            gainedInRoom = 0;
        }
        Levels().LevelCompleted();
    }
    // Fewer than three entries mean that the 20 levels allowed above ran out first.
    ASSERT_EQ(levelsPerRoom.size(), 3u);
    for (std::size_t i = 0; i < levelsPerRoom.size(); ++i) {
        SCOPED_TRACE("Room" + std::to_string(i + 1));
        EXPECT_GE(levelsPerRoom[i], 3);
        EXPECT_LE(levelsPerRoom[i], 5);
    }
}

}  // namespace
}  // namespace content_test
