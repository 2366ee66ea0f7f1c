/*
 * Checks how a room builds its table of items from stored ownership, how unlocking changes the
 * table, the items and the progress, and how the room is saved or cleared. Ownership is stored
 * before the level is shown, because the room reads it then. Progress is the number of owned items
 * divided by the items in the table, so removing a rival raises it too. Tests that unlock twice
 * step at least half a second in between, or the second unlock is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_effect.h"
#include "engine/render/register_render_components.h"
#include "src/level/furniture.h"
#include "tests/level/level_fixture.h"

namespace level_test {
namespace {

using engine::Prefs;
using engine::Vector3;

class Rooms : public LevelFlow {
protected:
    std::vector<std::string> TableNames() {
        std::vector<std::string> names;
        for (const auto& entry : Room().furnitures.Entries()) {
            names.push_back(entry.first);
        }
        return names;
    }
    // Scale tells whether an item shows: zero is hidden, one is full size. The item must still
    // exist, since the lookup result is used without a null check.
    Vector3 ScaleOf(const std::string& item) { return RoomItem(item)->GetTransform().LocalScale(); }
    // The burst of the latest unlock, wherever it hangs in the room.
    engine::Transform* Burst() {
        engine::Transform* latest = nullptr;
        // A lambda has no name for itself, so it is passed in as self. The return type is written
        // out because a deduced one could not be used in the recursive call.
        const auto search = [&latest](auto& self, engine::Transform& node) -> void {
            for (int i = 0; i < node.ChildCount(); ++i) {
                engine::Transform& child = *node.GetChild(i);
                // A burst that went back to its pool may keep its name but is inactive, so both
                // are checked. If several are active, the last one in walk order wins.
                if (child.Object().Name() == "MagicPillarBlastBlue" && child.Object().ActiveSelf()) {
                    latest = &child;
                }
                self(self, child);
            }
        };
        search(search, Room().GetTransform());
        return latest;
    }
};

TEST_F(Rooms, FirstLaunchHidesEveryItemCheapestFirst) {
    ShowFirstLevel();
    EXPECT_EQ(Room().roomNumber, 1);
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Lamp", "Rug", "Mat", "Sofa", "Wall1"}));
    for (const std::string& item : TableNames()) {
        EXPECT_EQ(ScaleOf(item), (Vector3{0, 0, 0})) << item;
    }
    // Placeholder has no Furniture component, so it is not in the table, and it stays until Sofa
    // is owned.
    EXPECT_NE(RoomItem("Placeholder"), nullptr);
    EXPECT_EQ(Room().GetTheLockRateOfProgress(), 0.0f);
}

TEST_F(Rooms, SavedItemsAreShownAndTheirRivalsLeaveTheTable) {
    Prefs::SetInt("Sofa", 1);
    Prefs::SetInt("Mat", 1);  // its rival Rug comes earlier in price order
    ShowFirstLevel();
    // Sofa, added after Rug was taken out, takes Rug's place.
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Lamp", "Sofa", "Mat", "Wall1"}));
    EXPECT_EQ(ScaleOf("Sofa"), (Vector3{1, 1, 1}));
    EXPECT_EQ(ScaleOf("Mat"), (Vector3{1, 1, 1}));
    EXPECT_EQ(ScaleOf("Lamp"), (Vector3{0, 0, 0}));
    EXPECT_EQ(RoomItem("Placeholder"), nullptr);
    EXPECT_EQ(RoomItem("Rug"), nullptr);
    // Two owned items out of the four left in the table.
    EXPECT_EQ(Room().GetTheLockRateOfProgress(), 0.5f);
}

TEST_F(Rooms, UnlocksCoolDownForHalfASecond) {
    ShowFirstLevel();
    EXPECT_TRUE(Room().Unlock("Lamp"));
    // 18 frames are 0.3 s, still inside the cooling time; 12 more make the full half second.
    StepFrames(18);
    EXPECT_FALSE(Room().Unlock("Sofa"));
    // A refused unlock must not mark the item as owned.
    EXPECT_FALSE(Room().furnitures.Find("Sofa")->isHave);
    StepFrames(12);
    EXPECT_TRUE(Room().Unlock("Sofa"));
}

TEST_F(Rooms, UnknownNamesAreRefusedWithoutCooling) {
    ShowFirstLevel();
    EXPECT_FALSE(Room().Unlock("Piano"));
    EXPECT_TRUE(Room().canUnLock);
}

TEST_F(Rooms, ItemGrowsInWithABurst) {
    ShowFirstLevel();
    ASSERT_TRUE(Room().Unlock("Lamp"));
    EXPECT_TRUE(Room().furnitures.Find("Lamp")->isHave);
    ASSERT_NE(Burst(), nullptr);
    // The angle between the two rotations is compared, not their components, because a quaternion
    // and its negative stand for the same rotation.
    EXPECT_LT(engine::Quaternion::Angle(Burst()->Rotation(), engine::Quaternion::Euler(-90, 0, 0)), 0.01f);

    // A quarter of a second in, the item is visible but not at full size; after 31 frames it has
    // arrived.
    StepFrames(15);
    EXPECT_GT(ScaleOf("Lamp").x, 0.0f);
    EXPECT_NE(ScaleOf("Lamp"), (Vector3{1, 1, 1}));
    StepFrames(16);
    EXPECT_EQ(ScaleOf("Lamp"), (Vector3{1, 1, 1}));

    // The burst goes back to its pool after five seconds.
    StepFrames(5 * 60);
    EXPECT_EQ(Burst(), nullptr);
}

// An item grows from nothing (a wall snaps to full size); its burst is thrown at the item's full size all
// the same: five times it, a wall's twenty times and behind it. Placed, turned and scaled with the room.
TEST_F(Rooms, BurstsAreThrownAtTheItemsFullSizeWhileItGrows) {
    // The burst template below names ParticleEffect by type, so that type must be known before the
    // template is instantiated.
    engine::RegisterRenderComponents();
    // Replaces the fixture's room. The room's scale of 2 and the quarter turns make a burst that
    // ignores either one land in the wrong place or have the wrong size.
    WriteContent("templates/Room1.json", R"({"name": "Room1", "transform": {"localScale": [2, 2, 2]},
        "children": [
            {"name": "Lamp", "transform": {"localPosition": [2, 0, 1], "localEulerAngles": [0, 90, 0]},
             "components": [{"type": "Furniture", "price": 50}]},
            {"name": "Wall1", "transform": {"localPosition": [0, 0, 3], "localEulerAngles": [0, 90, 0]},
             "components": [{"type": "Furniture", "price": 200}]}]})");
    WriteContent("templates/MagicPillarBlastBlue.json", R"({"name": "MagicPillarBlastBlue",
        "components": [{"type": "ParticleEffect", "burstCount": 20, "emissionRate": 0}]})");
    ShowFirstLevel();
    const engine::Transform& items = *Room().GetTransform().Find("Room1");
    const struct {
        const char* item;
        // Offset of the burst from the item along the item's own axes, before the room's scale.
        Vector3 onItem;
        float scale;
        bool fullSizeAtOnce;
    } cases[] = {{"Lamp", {0, 0, 0}, 5, false}, {"Wall1", {0, -6, -14}, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const engine::Transform& item = RoomItem(c.item)->GetTransform();
        ASSERT_TRUE(Room().Unlock(c.item));
        EXPECT_EQ(item.LocalScale() == (Vector3{1, 1, 1}), c.fullSizeAtOnce);
        StepFrames(2);
        ASSERT_NE(Burst(), nullptr);
        const engine::ParticleEffect& effect = *Burst()->Object().GetComponent<engine::ParticleEffect>();
        ASSERT_EQ(effect.Particles().size(), 20u);
        // The room's scale multiplies that of the burst: 2 x 5 = 10 for Lamp, 2 x 20 = 40 for
        // Wall1.
        EXPECT_NEAR(effect.Particles()[0].scale, 2 * c.scale, 1e-3f);
        // Worked out from position and rotation only, because the item's own transform would also
        // apply its present scale, which is still small while it grows. Lamp has no offset, so its
        // point is (2, 0, 1) in the room, doubled by the room's scale to (4, 0, 2).
        const Vector3 atFullSize =
            items.TransformPoint(item.LocalPosition() + item.LocalRotation() * c.onItem);
        EXPECT_NEAR(Vector3::Distance(Burst()->Position(), atFullSize), 0, 1e-3f);
        EXPECT_LT(engine::Quaternion::Angle(Burst()->Rotation(), engine::Quaternion::Euler(-90, 0, 0)),
                  0.01f);
        StepFrames(30);  // the cooling time
    }
}

TEST_F(Rooms, BuyingAnItemRemovesItsRivalAndRaisesProgress) {
    ShowFirstLevel();
    ASSERT_TRUE(Room().Unlock("Sofa"));
    // One of five. Buying Rug then takes Mat out of the table, which makes it two of four, or 0.5.
    EXPECT_FLOAT_EQ(Room().GetTheLockRateOfProgress(), 0.2f);
    StepFrames(31);
    ASSERT_TRUE(Room().Unlock("Rug"));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Lamp", "Rug", "Sofa", "Wall1"}));
    EXPECT_FLOAT_EQ(Room().GetTheLockRateOfProgress(), 0.5f);
    StepFrames(31);
    EXPECT_EQ(RoomItem("Mat"), nullptr);
    EXPECT_EQ(RoomItem("Placeholder"), nullptr);
    // The cooling time is over by now, so the refusal comes from Mat having left the table.
    EXPECT_FALSE(Room().Unlock("Mat"));
}

TEST_F(Rooms, SaveStoresOwnershipAndClearDateForgetsItAndMovesOn) {
    ShowFirstLevel();
    ASSERT_TRUE(Room().Unlock("Lamp"));
    Room().Save();
    EXPECT_EQ(Prefs::GetInt("Lamp", -1), 1);
    // Save writes an item that isn't owned as 0, so its key exists; the default of -1 would show a
    // missing one.
    EXPECT_EQ(Prefs::GetInt("Wall1", -1), 0);

    Room().ClearDate();
    EXPECT_FALSE(Prefs::HasKey("Lamp"));
    EXPECT_FALSE(Prefs::HasKey("Wall1"));
    EXPECT_EQ(Prefs::GetInt("RoomNumber", -1), 2);
    // Each call moves the stored room on by one and starts again after the third: 2, then 3, then
    // 1.
    Room().ClearDate();
    EXPECT_EQ(Prefs::GetInt("RoomNumber", -1), 3);
    Room().ClearDate();
    EXPECT_EQ(Prefs::GetInt("RoomNumber", -1), 1);
    // The room on show stays until the next level.
    EXPECT_EQ(Room().roomName, "Room1");
}

class SavedRoomOutOfRange : public Rooms, public ::testing::WithParamInterface<int> {};

// Every level of the run shows room 1 until the room is finished; the warning comes once.
TEST_P(SavedRoomOutOfRange, ShowsRoomOneWithItsItemsAndWarnsOncePerRun) {
    Prefs::SetInt("RoomNumber", GetParam());
    engine::LogCapture log;
    ShowFirstLevel();
    for (int level = 0; level < 2; ++level) {
        EXPECT_EQ(Room().roomNumber, 1);
        EXPECT_EQ(Room().roomName, "Room1");
        EXPECT_EQ(TableNames(), (std::vector<std::string>{"Lamp", "Rug", "Mat", "Sofa", "Wall1"}));
        // Completing a level leaves the stored room number out of range, so the next level meets
        // it again. With the first show that makes three levels and a single warning.
        Levels().LevelCompleted().ShowLevel(-1);
        StepFrames(1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Saved room number " + std::to_string(GetParam()) +
                                                       " is outside 1-3; room 1 is shown"),
              1);
}

// 4 and 0 lie just outside the two ends of the range, -3 well below it.
INSTANTIATE_TEST_SUITE_P(Rooms, SavedRoomOutOfRange, ::testing::Values(4, 0, -3));

TEST_F(Rooms, MissingRoomHasNoItemsAndNoProgress) {
    Prefs::SetInt("RoomNumber", 3);
    ShowFirstLevel();
    EXPECT_EQ(Room().roomName, "Room3");
    EXPECT_EQ(Room().furnitures.Count(), 0u);
    // The table is empty, so progress must be a plain 0 and not the result of dividing by zero.
    EXPECT_EQ(Room().GetTheLockRateOfProgress(), 0.0f);
}

}  // namespace
}  // namespace level_test
