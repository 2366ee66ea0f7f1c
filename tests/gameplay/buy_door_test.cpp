/*
 * Runs the doors that sell room items through a small scene and checks what a purchase, a refusal
 * or a passed door leaves behind. One fixture adds a runner, and its tests call a door's Execute
 * directly or move the door along z, then step frames and read the money counter, the room's
 * ownership flags, the camera and the bubbles. The other fixture leaves the runner out and checks
 * how a controller shares the unowned items among the doors of a track. The room's flags, the
 * counter and the stored purchase number outlast a single purchase, so tests that buy repeatedly
 * or need a first purchase reset them beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/png.h"
#include "engine/math/vector3.h"
#include "src/gameplay/buy_door_controller.h"
#include "src/gameplay/destination.h"
#include "src/gameplay/ground_move.h"
#include "src/gameplay/level_camera.h"
#include "src/gameplay/money.h"
#include "tests/gameplay/door_fixture.h"

namespace {

using engine::Color;
using engine::Vector3;

// Adds a spawned runner to the door fixture and steps one frame, so that each test body starts
// with a character that has already been through a frame.
class BuyDoors : public gameplay_test::DoorFixture {
protected:
    void SetUp() override {
        DoorFixture::SetUp();
        player = &SpawnPlayer();
        StepFrames(1);
    }

    // A bubble is a pooled child of the character named like its template.
    int Bubbles() const {
        // Inactive children are skipped because a pooled bubble can stay under the character after
        // it has been put away; counting by name alone would include it.
        int count = 0;
        const engine::Transform& root = player->GetTransform();
        for (int i = 0; i < root.ChildCount(); ++i) {
            const engine::SceneObject& child = root.GetChild(i)->Object();
            const std::string& name = child.Name();
            count +=
                child.ActiveSelf() && (name == "Cool" || name == "Cute" || name == "Happy" || name == "Kiss");
        }
        return count;
    }

    // Set in SetUp from the reference SpawnPlayer returns; the fixture does not delete it.
    PlayerController* player = nullptr;
};

TEST_F(BuyDoors, PriceColourFollowsTheCounterUntilTheDoorIsGone) {
    SetCounter(150);
    BuyDoor& door = MakeDoor(10);
    door.Init("Sofa", 200, "Green");
    EXPECT_EQ(door.priceText->text, "$200");
    EXPECT_EQ(door.priceText->color, Color(1, 0, 0, 1));
    EXPECT_TRUE(door.greenDoor->ActiveSelf());
    EXPECT_FALSE(door.yellowDoor->ActiveSelf());

    // The boundary of the price: exactly 200 counts as enough and turns the text green, while 199
    // turns it red again.
    SetCounter(200);
    EXPECT_EQ(door.priceText->color, Color(0, 1, 0, 1));
    SetCounter(199);
    EXPECT_EQ(door.priceText->color, Color(1, 0, 0, 1));

    // A second Init on the same door must also switch off the model of the colour it had before.
    door.Init("Rug", 80, "Yellow");
    EXPECT_TRUE(door.yellowDoor->ActiveSelf());
    EXPECT_FALSE(door.greenDoor->ActiveSelf());

    // The handler leaves with the door: later changes must not reach it.
    engine::Destroy(door.Object());
    // A frame passes before the counter changes, so the change comes after the door's removal and
    // not in the same frame.
    StepFrames(1);
    SetCounter(500);
    EXPECT_EQ(Counter(), 500);
}

TEST_F(BuyDoors, RunningIntoADoorBuysOnlyWithEnoughMoney) {
    struct Case {
        int money;
        int left;
        bool bought;
    };
    // With a price of 200, 150 buys nothing and stays 150, 200 is spent to 0, and 250 leaves 50.
    for (const Case& c : {Case{150, 150, false}, Case{200, 0, true}, Case{250, 50, true}}) {
        SCOPED_TRACE(c.money);
        SetCounter(0);
        // The cases share one room, so the unlock flag and the Sofa's ownership are put back;
        // otherwise the case with 250 would start with the Sofa already bought by the case with
        // 200.
        room->canUnLock = true;
        room->furnitures.Find("Sofa")->isHave = false;
        haptics.Clear();
        BuyDoor& door = MakeDoor(10);
        door.Init("Sofa", 200, "Green");
        SetCounter(c.money);
        // Compared as a difference, since a bubble of the previous case may still be showing when
        // the next door is run into.
        const int bubblesBefore = Bubbles();

        door.Execute(*player);
        EXPECT_EQ(Counter(), c.left);
        EXPECT_EQ(Owned("Sofa"), c.bought);
        EXPECT_EQ(door.Object().ActiveSelf(), !c.bought);
        EXPECT_EQ(door.priceText->text, c.bought ? "" : "$200");
        EXPECT_EQ(door.ui->IsEnabled(), !c.bought);
        EXPECT_EQ(Bubbles() - bubblesBefore, c.bought ? 1 : 0);
        EXPECT_EQ(haptics.OneShotLevels(), c.bought ? std::vector{engine::HapticLevel::HeavyImpact}
                                                    : std::vector<engine::HapticLevel>{});
        if (c.bought) {
            const engine::Animator& animator = AnimatorOf(*player);
            // During a cross-fade the celebration is still the target state and becomes the
            // current one only afterwards, so the state is read from whichever applies.
            const std::string state = animator.IsFading() ? animator.TargetState() : animator.CurrentState();
            EXPECT_TRUE(state == "Celebrate1" || state == "Celebrate2") << state;
        }
        StepSeconds(0.6f);
    }
}

// A door the runner reaches without the money says so once, as it comes up: its price shakes and
// settles back in place. One it can pay for, or one still far ahead, stays still.
TEST_F(BuyDoors, ADoorTheRunnerCannotPayForShakesItsPriceOnceAsItComesUp) {
    struct Case {
        int money;
        float z;
        bool refused;
    };
    // The first case is refused; each of the others changes one thing, enough money or one unit
    // more distance. The distance at which a door comes up therefore lies between 4 and 5.
    for (const Case& c : {Case{150, 4.0f, true}, Case{250, 4.0f, false}, Case{150, 5.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.money << " at " << c.z);
        SetCounter(c.money);
        BuyDoor& door = MakeDoor(10);
        door.Init("Sofa", 200, "Green");
        engine::Transform& price = door.priceText->GetTransform();
        const Vector3 rest = price.LocalPosition();
        // At z 10 even the case with 150 must not be refused yet, which ties the refusal to the
        // approach and not to Init or the red price.
        StepFrames(2);
        EXPECT_FALSE(door.Refused());

        door.GetTransform().SetPosition({0, 0, c.z});
        // The largest offset over 20 frames is kept, because a shaking price passes through its
        // rest position and a single sample could catch it there.
        float widest = 0;
        for (int frame = 0; frame < 20; ++frame) {
            StepFrames(1);
            widest = std::max(widest, std::abs(price.LocalPosition().x - rest.x));
        }
        EXPECT_EQ(door.Refused(), c.refused);
        EXPECT_EQ(widest > 0.03f, c.refused) << widest;
        EXPECT_EQ(door.priceText->color, c.money < 200 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
        // The comparison with the rest position is exact, so the shake has to put the price back
        // and not merely fade out near it.
        StepSeconds(0.5f);
        EXPECT_EQ(price.LocalPosition(), rest) << "settled back";
        EXPECT_EQ(price.LocalScale(), Vector3(1, 1, 1));
        engine::Destroy(door.Object());
        StepFrames(1);
    }
}

// The bubble pops over the runner's head, up and to the right; at the screen's edge it moves in just
// far enough to show whole.
TEST_F(BuyDoors, TheBubbleOfAPurchaseShowsWholeOnTheScreen) {
    const engine::Camera& camera = *PlayerController::camera();
    for (const float x : {0.0f, 3.0f, -3.0f}) {
        SCOPED_TRACE(x);
        player->GetTransform().SetPosition({x, 0, 0});
        room->canUnLock = true;
        SetCounter(1000);
        const int before = Bubbles();
        BuyDoor& door = MakeDoor(10);
        door.Init("Lamp", 50, "Green");
        // The Lamp is bought in each of the three passes, so its ownership is cleared before
        // Execute.
        room->furnitures.Find("Lamp")->isHave = false;
        door.Execute(*player);
        ASSERT_EQ(Bubbles(), before + 1);
        const engine::Transform* bubble = nullptr;
        const engine::Transform& root = player->GetTransform();
        // Searched from the last child back, so that a bubble attached later is found before one
        // left under the runner by an earlier pass. The name alone decides here; the count above
        // has already shown that a new one is active.
        for (int i = root.ChildCount() - 1; i >= 0 && !bubble; --i) {
            const std::string& name = root.GetChild(i)->Object().Name();
            if (name == "Cool" || name == "Cute" || name == "Happy" || name == "Kiss") {
                bubble = root.GetChild(i);
            }
        }
        ASSERT_TRUE(bubble);
        if (x == 0.0f) {
            EXPECT_EQ(bubble->LocalPosition(), Vector3(0.5f, 2.5f, 0)) << "where it fits, its own place";
        }
        // The half width is laid along the camera's own right axis, so the two projected points
        // are the picture's left and right edges on the screen whichever way the camera is turned.
        const Vector3 right = camera.GetTransform().Right() * 0.63f;  // half its widest picture
        const float left = camera.WorldToScreenPoint(bubble->Position() - right).x;
        const float rightEdge = camera.WorldToScreenPoint(bubble->Position() + right).x;
        EXPECT_GE(left, camera.PixelRect().XMin());
        EXPECT_LE(rightEdge, camera.PixelRect().XMax());
        StepSeconds(3.2f);
    }
}

// Only the Lamp is paid for, 300 - 50 = 250; a charge for the Rug as well would leave 170. The
// second door still disappears although nothing was bought from it.
TEST_F(BuyDoors, SecondDoorWithinTheCoolingTimeIsUsedUpWithoutCharge) {
    SetCounter(300);
    BuyDoor& first = MakeDoor(10);
    BuyDoor& second = MakeDoor(12);
    first.Init("Lamp", 50, "Green");
    second.Init("Rug", 80, "Green");

    first.Execute(*player);
    StepSeconds(0.3f);
    second.Execute(*player);
    EXPECT_TRUE(Owned("Lamp"));
    EXPECT_FALSE(Owned("Rug"));
    EXPECT_FALSE(second.Object().ActiveSelf());
    EXPECT_EQ(Counter(), 250);
}

// A door at 0.5 ahead stays active, and one frame at -0.2, just behind the runner, is enough to
// switch it off.
TEST_F(BuyDoors, PassedDoorDeactivatesItself) {
    BuyDoor& door = MakeDoor(0.5f);
    door.Init("Lamp", 50, "Green");
    StepFrames(2);
    EXPECT_TRUE(door.Object().ActiveSelf());
    door.GetTransform().SetPosition({0, 0, -0.2f});
    StepFrames(1);
    EXPECT_FALSE(door.Object().ActiveSelf());
}

TEST_F(BuyDoors, FirstPurchaseOfAFreshStoreIsStagedOnce) {
    // Without this key the next purchase counts as the first one, which is what starts the staged
    // showcase.
    engine::Prefs::DeleteKey(kBuyDoorNumberKey);
    auto& ground = Scene().CreateObject("Ground", &level->GetTransform()).AddComponent<GroundMove>();
    engine::Transform& camera = PlayerController::camera()->GetTransform();
    StepFrames(1);
    const Vector3 home = camera.Position();
    SetCounter(500);
    BuyDoor& first = MakeDoor(10);
    first.Init("Lamp", 50, "Green");

    first.Execute(*player);
    // The purchase number is stored at once, and ground and camera follow stop at once, but the
    // item changes hands only later, when the camera has reached its showcase position.
    EXPECT_EQ(engine::Prefs::GetInt(kBuyDoorNumberKey, 0), 1);
    EXPECT_FALSE(ground.IsEnabled());
    EXPECT_FALSE(follow->IsEnabled());
    EXPECT_FALSE(Owned("Lamp"));

    StepSeconds(0.55f);
    EXPECT_NEAR(Vector3::Distance(camera.Position(), {-6.4f, 26.6f, 17.5f}), 0, 1e-4f);
    EXPECT_TRUE(Owned("Lamp"));
    EXPECT_EQ(Counter(), 450);

    // About 2.05 seconds after the purchase the track is still held; half a second later the
    // camera is home and both components run again.
    StepSeconds(1.5f);
    EXPECT_FALSE(ground.IsEnabled());
    StepSeconds(0.5f);
    EXPECT_NEAR(Vector3::Distance(camera.Position(), home), 0, 1e-4f);
    EXPECT_TRUE(ground.IsEnabled());
    EXPECT_TRUE(follow->IsEnabled());

    BuyDoor& second = MakeDoor(20);
    second.Init("Rug", 80, "Green");
    // The stored number is now 1, so this purchase is not staged: the Rug is owned straight after
    // Execute. By 0.6 seconds a showcase would have moved the camera away, as the first did within
    // 0.55.
    second.Execute(*player);
    EXPECT_TRUE(Owned("Rug"));
    EXPECT_TRUE(ground.IsEnabled());
    EXPECT_TRUE(follow->IsEnabled());
    StepSeconds(0.6f);
    EXPECT_NEAR(Vector3::Distance(camera.Position(), home), 0, 1e-4f);
}

// The camera pans with the runner during the run; when the pan takes the camera up (play starting with
// the runner steered aside, the first purchase's showcase handing the camera back after the runner
// steered during it) it eases onto the runner instead of jumping there.
TEST_F(BuyDoors, CameraPanEasesOntoTheRunnerWhenItTakesTheCameraUp) {
    engine::Prefs::DeleteKey(kBuyDoorNumberKey);
    engine::Transform& camera = PlayerController::camera()->GetTransform();
    camera.Object().AddComponent<LevelCamera>();
    StepFrames(1);
    const float home = camera.Position().x;
    auto& levels = *VellFramework::LevelManager::VInstance();
    const auto steerTo = [this](float x) { player->GetTransform().SetLocalPosition({x, 0, 0}); };
    // Frames until `seconds` have passed: the largest sideways step of the camera from one to the next.
    const auto largestStep = [&](float seconds) {
        float largest = 0;
        // Counts 60 frames to a second, so largestStep(1) compares 60 pairs of neighbouring
        // frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            const float before = camera.Position().x;
            StepFrames(1);
            largest = std::max(largest, std::abs(camera.Position().x - before));
        }
        return largest;
    };

    steerTo(1.0f);  // steered before the first touch
    StepFrames(2);
    // Until play starts the camera ignores the steering, which leaves a gap of 0.5 for the pan to
    // close.
    EXPECT_EQ(camera.Position().x, home);
    levels.PlayStart();
    // The camera goes half as far sideways as the runner, 1.0 giving 0.5. A jump would cover that
    // in one step, ten times the limit here.
    EXPECT_LT(largestStep(1), 0.05f);
    EXPECT_NEAR(camera.Position().x, home + 0.5f, 1e-4f);

    steerTo(0);
    StepSeconds(1);
    SetCounter(500);
    BuyDoor& door = MakeDoor(10);
    door.Init("Lamp", 50, "Green");
    door.Execute(*player);
    StepSeconds(1);
    steerTo(2.1f);  // during the showcase
    StepSeconds(1.4f);
    // Some 2.4 seconds after the purchase the showcase must still hold the camera, or the handover
    // would already have been missed.
    ASSERT_FALSE(follow->IsEnabled());
    float step = 0;
    // Steps singly up to the frame in which the follow component comes back, for at most 30
    // frames. The step kept is that of the handover frame itself, where a jump would show;
    // largestStep only measures the frames after it.
    for (int frame = 0; frame < 30 && !follow->IsEnabled(); ++frame) {
        const float before = camera.Position().x;
        StepFrames(1);
        step = std::abs(camera.Position().x - before);
    }
    ASSERT_TRUE(follow->IsEnabled()) << "the showcase is over";
    EXPECT_LT(std::max(step, largestStep(1)), 0.1f);
    // Half of the runner's 2.1.
    EXPECT_NEAR(camera.Position().x, home + 1.05f, 1e-4f);
}

class DoorAssignment : public gameplay_test::DoorFixture {};

TEST_F(DoorAssignment, FewerItemsThanDoorsEndsTheTrackPastTheLastSellingDoor) {
    room->furnitures.Find("Rug")->isHave = true;  // the room offers Lamp, Sofa and Wall1
    engine::SceneObject& track = Scene().CreateObject("Track", &level->GetTransform());
    // The track stays inactive while it is put together, so that the controller first runs with
    // all five doors, the finish and the money in place.
    track.SetActive(false);
    // Held as Refs because two of these doors are destroyed during the test, and a Ref can be
    // tested for that afterwards.
    std::vector<engine::Ref<BuyDoor>> doors;
    // The distances are deliberately out of order: items go to doors in the order they were added,
    // so the Sofa's door at 30 lies farther away than Wall1's at 20.
    for (const float z : {10.0f, 30.0f, 20.0f, 40.0f, 50.0f}) {
        BuyDoor& door = MakeDoor(z);
        door.GetTransform().SetParent(&track.GetTransform(), true);
        doors.emplace_back(&door);
    }
    track.AddComponent<BuyDoorController>();
    auto& finish = Scene().CreateObject("Finish", &level->GetTransform()).AddComponent<Destination>();
    finish.GetTransform().SetPosition({1, 0, 80});
    auto& near = Scene().CreateObject("Near", &level->GetTransform()).AddComponent<Money>();
    near.GetTransform().SetPosition({0, 0, 25});
    auto& far = Scene().CreateObject("Far", &level->GetTransform()).AddComponent<Money>();
    far.GetTransform().SetPosition({0, 0, 31});
    track.SetActive(true);
    StepFrames(1);

    auto& controller = *track.GetComponent<BuyDoorController>();
    // The farthest of the three selling doors, at 10, 30 and 20; it is neither the last one filled
    // nor the farthest on the track.
    EXPECT_FLOAT_EQ(controller.maxZDoor, 30);
    EXPECT_EQ(controller.doo.Get(), &doors[1]->GetTransform());
    EXPECT_EQ(doors[0]->name, "Lamp");
    EXPECT_EQ(doors[1]->name, "Sofa");
    EXPECT_EQ(doors[2]->name, "Wall1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(doors[i]->yellowDoor->ActiveSelf(), doors[i]->greenDoor->ActiveSelf());
    }
    // The finish moves to 6 past the last selling door, 30 + 6 = 36, and keeps its x. Money at 25
    // stays in play, while money at 31, beyond that door, is switched off.
    EXPECT_EQ(finish.GetTransform().Position(), Vector3(1, 0, 36));
    EXPECT_TRUE(near.Object().ActiveSelf());
    EXPECT_FALSE(far.Object().ActiveSelf());
    // The doors left without an item are destroyed, not just deactivated, so their Refs test
    // false.
    EXPECT_FALSE(doors[3]);
    EXPECT_FALSE(doors[4]);
    EXPECT_TRUE(doors[1]->Object().ActiveSelf());
}

// Once the level has been played, the pictures of the items still unowned are read one a frame,
// cheapest first, for the next level's doors; not before the level is played.
TEST_F(DoorAssignment, APlayedLevelReadsTheUnownedItemsPicturesAheadOneAFrame) {
    engine::AssetCatalog& catalog = *engine::AssetCatalog::Current();
    // Wall1's picture lies directly under the sprites folder and not in the room's own, so both
    // kinds of key are covered.
    for (const std::string& key : {room->roomName + "/Lamp", room->roomName + "/Rug",
                                   room->roomName + "/Sofa", std::string("Wall1")}) {
        const std::vector<std::uint8_t> pixels(2 * 2 * 4, 120);
        const std::filesystem::path file = catalog.Root() / "sprites" / (key + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::string error;
        ASSERT_TRUE(engine::WritePng(file, 2, 2, pixels, error)) << error;
    }
    room->furnitures.Find("Rug")->isHave = true;
    engine::SceneObject& track = Scene().CreateObject("Track", &level->GetTransform());
    MakeDoor(10).GetTransform().SetParent(&track.GetTransform(), true);
    track.AddComponent<BuyDoorController>();
    StepFrames(3);
    // The baseline for the counts below: the single door has been given the Lamp, the cheapest
    // item.
    const std::size_t started = catalog.Additions();  // the door's own picture, Lamp's, is read
    auto& levels = *VellFramework::LevelManager::VInstance();
    levels.PlayStart();
    StepFrames(2);
    EXPECT_EQ(catalog.Additions(), started) << "nothing while the level is played";
    levels.PlayStop();
    StepFrames(1);
    // The first frame after play goes to the Lamp and adds nothing; the next one adds the Sofa.
    EXPECT_EQ(catalog.Additions(), started) << "Lamp's is read already";
    StepFrames(1);
    EXPECT_EQ(catalog.Additions(), started + 1);
    // More frames than Wall1 needs, so that a wrongly read Rug would show up as a third addition.
    StepFrames(3);
    EXPECT_EQ(catalog.Additions(), started + 2) << "Sofa and Wall1; Rug is owned";
}

}  // namespace
