/*
 * Checks the prices and the pace of the shipped rooms without simulating any running. Prices are
 * read from instantiated room templates and compared between neighbouring rooms. The pace is
 * replayed from a table of expected figures: for each level the doors are compared with the table,
 * the listed purchases are made directly on the room, and the level is ended by hand. Progress
 * carries over between levels through the managers and the saved room number, so the figures must
 * be replayed in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/templates/instantiate.h"
#include "src/data/pref_keys.h"
#include "src/gameplay/buy_door.h"
#include "src/level/furniture.h"
#include "src/pools/res_manager.h"
#include "tests/content/content_fixture.h"
#include "tests/content/middle_lane_figures.h"

namespace content_test {
namespace {

class Economy : public ShippedContent {
protected:
    void SetUp() override {
        // The base set-up comes first: it resets the singletons and registers the components that
        // the managers rely on.
        ShippedContent::SetUp();
        MakeManagers();
    }
};

// Price summary of one room. The total can rise merely because a room has more items, so the mean
// and the lowest price are kept beside it.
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
        // Starts from a real price, since a minimum that began at 0 would stay there. The check
        // above guarantees a first item.
        Prices prices{items.front()->price, 0, 0};
        for (const Furniture* item : items) {
            prices.lowest = std::min(prices.lowest, item->price);
            prices.total += item->price;
        }
        // Divided as doubles to keep the fraction: 251 over 2 items is 125.5, not 125.
        prices.mean = static_cast<double>(prices.total) / static_cast<double>(items.size());
        rooms.push_back(prices);
    }
    // Starts at the second room, as each is compared with the one before. An equal value fails
    // too.
    for (std::size_t i = 1; i < rooms.size(); ++i) {
        SCOPED_TRACE("Room" + std::to_string(i + 1));
        EXPECT_GT(rooms[i].lowest, rooms[i - 1].lowest);
        EXPECT_GT(rooms[i].mean, rooms[i - 1].mean);
        EXPECT_GT(rooms[i].total, rooms[i - 1].total);
    }
}

// Levels played in turn from a fresh installation by a runner who never steers, as the content's
// economy has them: the game offers the same items at the same doors, takes the same purchases and
// finishes each room after the same level. Each level collects what a decent run does, and each room is
// finished after three to five levels.
TEST_F(Economy, AStraightRunFinishesEachRoomInThreeToFiveLevels) {
    const std::vector<LevelFigure> figures = MiddleLaneFigures();
    std::vector<int> levelsPerRoom;
    int levelsInRoom = 0;
    for (const LevelFigure& figure : figures) {
        SCOPED_TRACE(figure.level + " in " + figure.room);
        LevelBehaviour& level = Show(-1);
        RoomController& room = Room();
        // Copied now because ending the level may move the saved room number on, and the two are
        // compared afterwards.
        const int roomNumber = room.roomNumber;
        ASSERT_EQ("Room" + std::to_string(roomNumber), figure.room);
        std::vector<BuyDoor*> doors;
        for (BuyDoor* door : level.GetComponentsInChildren<BuyDoor>()) {
            // Doors that are switched off offer nothing in this level and have no entry in the
            // figures.
            if (door->Object().ActiveSelf()) {
                doors.push_back(door);
            }
        }
        // Ordered by distance along the track, the order in which a runner meets them, because the
        // figures are matched by index.
        std::sort(doors.begin(), doors.end(), [](const BuyDoor* a, const BuyDoor* b) {
            return a->GetTransform().Position().z < b->GetTransform().Position().z;
        });
        // Stops the test on a mismatch, as the loop below would otherwise index past the end of
        // the figures.
        ASSERT_EQ(doors.size(), figure.doors.size());
        int spent = 0;
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const DoorFigure& expected = figure.doors[i];
            EXPECT_NEAR(doors[i]->GetTransform().Position().z, expected.z, 1e-3f);
            EXPECT_EQ(doors[i]->name, expected.item);
            EXPECT_EQ(doors[i]->price, expected.price);
            // Items the table marks as not bought stay locked, which affects what later levels can
            // offer and when the room is finished.
            if (expected.bought) {
                room.canUnLock = true;  // doors stand seconds apart, far beyond the cooling time
                EXPECT_TRUE(room.Unlock(doors[i]->name)) << doors[i]->name;
                spent += expected.price;
            }
        }
        std::cout << figure.level << " (" << figure.room << "): gained " << figure.gained << ", gates "
                  << figure.lost << ", spent " << spent << "\n";
        if (figure.doors.size() == 5) {
            // A full-length track; shortened ones end early by design.
            EXPECT_GE(figure.gained, 600);
            EXPECT_LE(figure.gained, 900);
        }
        ++levelsInRoom;

        // The level is put into play and then ended as won, with no frames stepped between, so the
        // money figures printed above come from the table and not from a run.
        Levels().SetPlaying(true);
        level.LevelOver(true, {});
        // A room counts as finished when the saved number no longer matches the room just played.
        // The default stands in while nothing has been saved, as on a fresh installation.
        const bool finished = engine::Prefs::GetInt(kRoomNumberKey, kRoomNumberDefault) != roomNumber;
        EXPECT_EQ(finished, figure.roomFinished);
        if (finished) {
            std::cout << figure.room << ": finished after " << levelsInRoom << " levels\n";
            levelsPerRoom.push_back(levelsInRoom);
            // The finishing level belongs to the old room: a room finished on its fourth level
            // records 4, and the next level counts as 1.
            levelsInRoom = 0;
        }
        Levels().LevelCompleted();
    }
    // Counts are stored only when a room is finished, so levels spent in an unfinished last room
    // would not appear here.
    ASSERT_EQ(levelsPerRoom.size(), 3u);
    for (std::size_t i = 0; i < levelsPerRoom.size(); ++i) {
        SCOPED_TRACE("Room" + std::to_string(i + 1));
        EXPECT_GE(levelsPerRoom[i], 3);
        EXPECT_LE(levelsPerRoom[i], 5);
    }
}

}  // namespace
}  // namespace content_test
