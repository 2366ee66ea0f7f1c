#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "src/data/pref_keys.h"
#include "src/gameplay/buy_door.h"
#include "src/gameplay/destination.h"
#include "src/gameplay/follow.h"
#include "src/gameplay/ground_move.h"
#include "src/gameplay/money.h"
#include "src/gameplay/player_controller.h"
#include "src/level/furniture.h"
#include "tests/content/content_fixture.h"
#include "tests/content/middle_lane_figures.h"

namespace content_test {
namespace {

class ShippedLevels : public ShippedContent {
protected:
    void SetUp() override {
        ShippedContent::SetUp();
        MakeManagers();
    }
};

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Level n shown with room n, so that every level and every room is looked at once.
TEST_F(ShippedLevels, EachLevelHasDoorsFinishPlayerAndAFurnishedRoom) {
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE("Level" + std::to_string(number));
        // Saved before Show, since the level picks its room while it is being shown.
        engine::Prefs::SetInt(kRoomNumberKey, number);
        LevelBehaviour& level = Show(number);

        EXPECT_EQ(level.GetComponentsInChildren<BuyDoor>().size(), 5u);
        EXPECT_EQ(level.GetComponentsInChildren<Destination>().size(), 1u);
        EXPECT_FALSE(level.GetComponentsInChildren<Follow>().empty());
        for (const Follow* follow : level.GetComponentsInChildren<Follow>()) {
            EXPECT_TRUE(follow->connectedBody);
        }

        const std::vector<PlayerController*> players = level.GetComponentsInChildren<PlayerController>();
        ASSERT_EQ(players.size(), 1u);
        const PlayerController& player = *players.front();
        EXPECT_TRUE(player.cameraPos);
        EXPECT_TRUE(player.cameraLookAt);
        EXPECT_TRUE(player.pileUpParent);
        EXPECT_TRUE(player.coinNumber);
        EXPECT_GT(player.movingRange, 1.5f);  // reaches the side lanes
        // Looked up by index, so the model has to stay the first child of the player.
        EXPECT_EQ(player.GetTransform().GetChild(0)->Name(), "Model");
        EXPECT_TRUE(player.Object().GetComponent<engine::Collider>());

        ASSERT_TRUE(level.roomController);
        RoomController& room = *level.roomController;
        EXPECT_EQ(room.roomName, "Room" + std::to_string(number));
        EXPECT_FALSE(room.playerPos.empty());
        ASSERT_TRUE(room.effect);
        EXPECT_FALSE(room.effect->ActiveSelf());

        const std::vector<Furniture*> items = room.GetComponentsInChildren<Furniture>();
        EXPECT_GE(items.size(), 6u);
        EXPECT_LE(items.size(), 9u);
        int walls = 0;
        int rivals = 0;
        int placeholders = 0;
        for (const Furniture* item : items) {
            walls += Contains(item->Object().Name(), "Wall") ? 1 : 0;
            // Counts an item when its partner points back at it. A mutual pair therefore adds 2,
            // while a link in one direction adds nothing.
            rivals +=
                item->connectFurniture && item->connectFurniture->connectFurniture.Get() == item ? 1 : 0;
            placeholders += item->destroyIfHave ? 1 : 0;
        }
        EXPECT_EQ(walls, 1);
        EXPECT_GE(rivals, 2);  // both sides of a pair
        EXPECT_GE(placeholders, 1);
    }
}

// The first purchase shows the room from a fixed point, with the track (and the room on it) stopped at
// whichever door sold the item; the finish looks at it from beside the end of the walk. Both must have
// every item of the room on screen, and the finish the whole room.
TEST_F(ShippedLevels, TheShowcaseAndTheFinishViewFrameTheRoom) {
    struct View {
        const char* name;
        engine::Vector3 position;
        engine::Vector3 angles;
    };
    for (int number = 1; number <= 3; ++number) {
        engine::Prefs::SetInt(kRoomNumberKey, number);
        LevelBehaviour& level = Show(number);
        RoomController& room = *level.roomController;
        ASSERT_FALSE(room.playerPos.empty());
        engine::Transform& track = *room.GetTransform().Parent();
        ASSERT_NE(level.GetComponentInChildren<GroundMove>(), nullptr);
        ASSERT_EQ(&track, &level.GetComponentInChildren<GroundMove>()->GetTransform())
            << "the room slides with the track";
        engine::Camera& camera = *engine::Camera::Main();
        const auto expectItemsOnScreen = [&](const std::string& where) {
            for (const Furniture* item : room.GetComponentsInChildren<Furniture>()) {
                const engine::Vector3 point = camera.WorldToScreenPoint(item->GetTransform().Position());
                SCOPED_TRACE(room.roomName + " " + where + " " + item->Object().Name());
                EXPECT_GT(point.z, 0.0f);
                EXPECT_GE(point.x, 0.0f);
                EXPECT_LE(point.x, 1080.0f);
                EXPECT_GE(point.y, 0.0f);
                EXPECT_LE(point.y, 1920.0f);
            }
        };
        // The game's running camera (18 degrees down, as the scene sets it), tweened to the showcase's place.
        const engine::Quaternion running = engine::Quaternion::Euler(18, 0, 0);
        for (const BuyDoor* door : level.GetComponentsInChildren<BuyDoor>()) {
            track.SetPosition({0, 0, -door->GetTransform().LocalPosition().z});
            camera.GetTransform().SetPositionAndRotation({-6.4f, 26.6f, 17.5f}, running);
            expectItemsOnScreen("showcase at " + door->Object().Name());
        }
        // At the finish the track has slid the finish to the runner.
        track.SetPosition(
            {0, 0, -level.GetComponentInChildren<Destination>()->GetTransform().LocalPosition().z});
        const engine::Vector3 walkEnd = room.playerPos.back()->Position();
        camera.GetTransform().SetPosition(walkEnd + Destination::kWideViewOffset);
        camera.GetTransform().SetEulerAngles(Destination::kWideViewTurn);
        expectItemsOnScreen("finish");
        // And the whole room with it: the slab's front corners and the tops of the walls' far ends.
        for (const engine::Vector3 corner : {engine::Vector3{-14.9f, 0, -0.2f},
                                             {14.9f, 0, -0.2f},
                                             {-14.9f, 12.2f, 29.1f},
                                             {14.9f, 12.2f, 29.1f}}) {
            const engine::Vector3 point =
                camera.WorldToScreenPoint(room.GetTransform().TransformPoint(corner));
            SCOPED_TRACE(room.roomName + " finish, the room's corner at " + std::to_string(corner.x) + ", " +
                         std::to_string(corner.z));
            EXPECT_GT(point.x, 0.0f);
            EXPECT_LT(point.x, 1080.0f);
            EXPECT_GT(point.y, 0.0f);
            EXPECT_LT(point.y, 1920.0f);
        }
    }
}

// A wall's purchase bursts off the new wall's face, above the floor and inside the room, not in the
// middle of the floor where the burst would spill under it.
TEST_F(ShippedLevels, AWallsPurchaseBurstsAtTheWall) {
    for (int number = 1; number <= 3; ++number) {
        engine::Prefs::SetInt(kRoomNumberKey, number);
        RoomController& room = *Show(number).roomController;
        const std::string wall = "Wall" + std::to_string(number);
        SCOPED_TRACE(wall);
        ASSERT_TRUE(room.Unlock(wall));
        const Furniture* item = nullptr;
        for (const Furniture* candidate : room.GetComponentsInChildren<Furniture>()) {
            item = candidate->Object().Name() == wall ? candidate : item;
        }
        ASSERT_NE(item, nullptr);
        // The burst hangs beside the item, so that it is thrown at the item's full size while it grows.
        const engine::Transform* burst = item->GetTransform().Parent()->Find("MagicPillarBlastBlue");
        ASSERT_NE(burst, nullptr);
        const engine::Vector3 at = room.GetTransform().InverseTransformPoint(burst->Position());
        EXPECT_NEAR(at.z, 27.0f, 1.0f) << "just before the back wall (28)";
        EXPECT_GT(at.y, 3.5f) << "the burst's puffs (7 across) stay above the floor";
        EXPECT_LT(at.y, 12.0f) << "below the top of the wall";
        EXPECT_NEAR(at.x, 0.0f, 1.0f);
        StepFrames(60);
        Levels().LevelCompleted();
    }
}

// Played without steering: the runner meets the middle lane only, collects what the content's economy
// says it does, buys what it can afford and reaches the finish 20 to 30 seconds after play starts (the
// first purchase of the installation stops the track for its showcase on top).
TEST_F(ShippedLevels, AStraightRunReachesTheFinishInTwentyToThirtySeconds) {
    const std::vector<LevelFigure> figures = MiddleLaneFigures();
    ASSERT_GE(figures.size(), 3u);
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE("Level" + std::to_string(number));
        const LevelFigure& figure = figures[static_cast<std::size_t>(number - 1)];
        ASSERT_EQ(figure.level, "Level" + std::to_string(number));
        ASSERT_EQ(figure.room, "Room1");
        LevelBehaviour& level = Show(number);
        const int expected = figure.gained;
        const std::vector<Money*> money = level.GetComponentsInChildren<Money>();
        const float progressBefore = Room().GetTheLockRateOfProgress();

        Levels().SetPlaying(true);
        const float start = engine::Time::Now();
        while (Levels().Playing() && engine::Time::Now() - start < 40.0f) {
            StepFrames(1);
        }
        const float seconds = engine::Time::Now() - start;
        EXPECT_FALSE(Levels().Playing());
        EXPECT_GE(seconds, 20.0f);
        EXPECT_LE(seconds, 30.0f);

        int collected = 0;
        for (const Money* prop : money) {
            collected += prop->Object().ActiveSelf() ? 0 : prop->moneyNumber;
        }
        EXPECT_EQ(collected, expected);
        EXPECT_GT(Room().GetTheLockRateOfProgress(), progressBefore);
        int owned = 0;
        for (const Furniture* item : Room().GetComponentsInChildren<Furniture>()) {
            owned += item->isHave ? 1 : 0;
        }
        std::cout << "Level" << number << ": finish after " << seconds << " s, collected " << collected
                  << ", room items owned " << owned << "\n";

        StepFrames(300);  // the walk into the room and the victory panel
        Levels().LevelCompleted();
    }
}

}  // namespace
}  // namespace content_test
