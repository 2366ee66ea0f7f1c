/*
 * Checks how a level ends, first in isolation and then as part of a full run. One fixture builds a
 * room, way points and a trailing prop by hand, calls Execute on the finish directly and steps
 * game time to watch the walk, the growth, the camera and the victory panel. A table test checks
 * the field of view calculation with no scene at all. The last fixture writes a whole level as a
 * template and lets a scripted touch and trigger contacts bring about the same ending. Both
 * fixtures run the base SetUp first, because they build on the level and room it leaves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "src/gameplay/destination.h"
#include "src/gameplay/follow.h"
#include "src/panel_manager/panel_faces.h"
#include "src/panel_manager/ui_manager.h"
#include "tests/gameplay/door_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

float Gap(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(a, b);
}

// False both when the manager has no such panel and when the panel exists but is not showing.
// GetPanel fills the pointer, and the && keeps a null one from being dereferenced.
bool VictoryShown() {
    VellFramework::VictoryScreen* panel = nullptr;
    return VellFramework::UIManager::VInstance()->GetPanel(panel) && panel->isShowing();
}

// A character in a level being played, a room with two way points and an effect, and a trailing prop.
class FinishLine : public gameplay_test::DoorFixture {
protected:
    void SetUp() override {
        DoorFixture::SetUp();
        player = &SpawnPlayer();
        engine::Transform& roomRoot = room->GetTransform();
        // The order matters: the walk passes the first point and ends at the last, which the tests
        // read as playerPos.back(). The first lies 3 to the side, so the route has a bend and
        // heading for the last point can be told apart from heading for the first.
        for (const Vector3& local : {Vector3(3, 0, -8), Vector3(0, 0, -2)}) {
            engine::Transform& point = Scene().CreateObject("Way", &roomRoot).GetTransform();
            point.SetLocalPosition(local);
            room->playerPos.emplace_back(&point);
        }
        engine::SceneObject& effect = Scene().CreateObject("Effect", &roomRoot);
        // Starts inactive so that finding it active later proves that the finish switched it on.
        effect.SetActive(false);
        room->effect = &effect;
        trailing = &Scene().CreateObject("Trailing", &level->GetTransform()).AddComponent<Follow>();
        finish = &Scene().CreateObject("Finish", &level->GetTransform()).AddComponent<Destination>();
        // Play is switched on directly, so these tests need no touch to start the level.
        VellFramework::LevelManager::VInstance()->SetPlaying(true);
        StepFrames(1);
    }

    PlayerController* player = nullptr;
    Follow* trailing = nullptr;
    Destination* finish = nullptr;
};

// No frame is stepped between Execute and the checks, so everything expected here has to happen
// inside the call itself, not in a later update.
TEST_F(FinishLine, SavesTheRoomAtOnceAndStartsTheWalk) {
    ASSERT_TRUE(room->Unlock("Lamp"));
    // Unlocking alone does not write the preference; the same key reads 1 only after Execute has
    // saved the room.
    EXPECT_EQ(engine::Prefs::GetInt("Lamp", 0), 0);

    finish->Execute(*player);
    EXPECT_EQ(engine::Prefs::GetInt("Lamp", 0), 1);
    // The default of 1 is deliberate: reading 0 proves that the locked item was written as 0,
    // while a key that was never written would give 1.
    EXPECT_EQ(engine::Prefs::GetInt("Sofa", 1), 0);
    EXPECT_TRUE(finish->Object().ActiveSelf());
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_FALSE(player->coinNumber->IsEnabled());
    EXPECT_FALSE(trailing->IsEnabled());
    EXPECT_EQ(trailing->GetTransform().Parent(), player->pileUpParent.Get());
    EXPECT_TRUE(room->effect->ActiveSelf());
    // The target state is the one being blended into, so it can be checked at once, before the
    // blend has finished.
    EXPECT_EQ(AnimatorOf(*player).TargetState(), "Walk");
    const engine::Camera& camera = *PlayerController::camera();
    EXPECT_FLOAT_EQ(camera.farClipPlane, 150);
    EXPECT_EQ(follow->target.Get(), &player->GetTransform());
}

TEST_F(FinishLine, WalkGrowthAndCameraEndTogetherAndThePanelFollows) {
    const Vector3 arrival = room->playerPos.back()->Position();
    finish->Execute(*player);
    const engine::Transform& character = player->GetTransform();
    const engine::Transform& camera = PlayerController::camera()->GetTransform();

    // The sequence lasts 2 seconds. At 1.9 the position, scale, camera offset and camera turn must
    // all still be short of their ends, so a part that finishes early fails here; the step of 0.1
    // below then requires all of them to have arrived.
    StepSeconds(1.9f);
    EXPECT_LT(character.LocalScale().x, 5 - 1e-3f);
    EXPECT_GT(Gap(character.Position(), arrival), 0.05f);
    EXPECT_GT(Gap(follow->offset, Destination::kWideViewOffset), 1e-3f);
    EXPECT_GT(Quaternion::Angle(camera.LocalRotation(), Quaternion::Euler(Destination::kWideViewTurn)),
              1e-2f);
    // Past the first way point the character heads on towards the last one.
    EXPECT_GT(Vector3::Dot(character.Forward(), arrival - character.Position()), 0);

    StepSeconds(0.1f);
    EXPECT_NEAR(Gap(character.Position(), arrival), 0, 1e-4f);
    EXPECT_NEAR(character.LocalScale().x, 5, 1e-4f);
    EXPECT_NEAR(Gap(follow->offset, Destination::kWideViewOffset), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(camera.LocalRotation(), Quaternion::Euler(Destination::kWideViewTurn)), 0,
                1e-2f);
    EXPECT_NEAR(Quaternion::Angle(character.LocalRotation(), Quaternion::Euler(0, 170, 0)), 0, 1e-2f);
    EXPECT_EQ(AnimatorOf(*player).TargetState(), "Victory");
    // The stack anchor rides on the character and grows with it.
    EXPECT_NEAR(player->pileUpParent->LossyScale().x, 5, 1e-4f);

    // A contact that begins again once there does not replay the sequence.
    finish->Execute(*player);
    // The panel comes about one second after arrival: at 2.95 seconds in all it must still be
    // hidden, and at 3.05 it must show. Had the second Execute restarted the sequence, the
    // character would have left the arrival point or the panel would be late.
    StepSeconds(0.95f);
    EXPECT_NEAR(Gap(character.Position(), arrival), 0, 1e-4f);
    EXPECT_FALSE(VictoryShown());
    StepSeconds(0.1f);
    EXPECT_TRUE(VictoryShown());
}

// The finish view sees at least as far sideways as a 9:16 screen at 60 degrees: a narrower screen
// widens it, a view already wide enough (the tall phones' 75 degrees) keeps its own.
TEST(FinishView, NarrowScreensWidenTheViewToSeeTheWholeRoom) {
    struct Case {
        const char* screen;
        float fieldOfView;
        float aspect;
        float expected;
    };
    // Worked for 1080x2160: half the width seen at 9:16 is tan(30) x 0.5625 = 0.325, and 0.325 /
    // 0.5 = 0.65 is the tangent of 33 degrees, so the view becomes 66.01. For 1125x2436 the same
    // sum asks for about 70, less than the 75 it has, so 75 stays. An aspect of 0 must return the
    // view unchanged instead of dividing by it.
    for (const Case& c :
         {Case{"1080x1920", 60, 1080.0f / 1920, 60}, Case{"1125x2436", 75, 1125.0f / 2436, 75},
          Case{"1080x2160", 60, 1080.0f / 2160, 66.01f}, Case{"1080x2400", 60, 1080.0f / 2400, 71.64f},
          Case{"no screen", 60, 0, 60}}) {
        // The tolerance covers the expected angles being rounded to two decimals.
        EXPECT_NEAR(Destination::WideViewFieldOfView(c.fieldOfView, c.aspect), c.expected, 0.02f) << c.screen;
    }
}

TEST_F(FinishLine, MissingCameraFollowIsAdded) {
    // Takes the follow component off the camera and lets a frame pass, so Execute meets a camera
    // without one and has to add it and aim it at the character.
    engine::Destroy(*follow);
    StepFrames(1);
    finish->Execute(*player);
    auto* added = PlayerController::camera()->GetComponent<engine::CameraFollow>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->target.Get(), &player->GetTransform());
}

// A whole level from its template: money, two doors, the finish and the room, with real contacts.
class WholeLevel : public gameplay_test::DoorFixture {
protected:
    void SetUp() override {
        DoorFixture::SetUp();
        WriteContent("templates/Money100.json", R"({ "name": "Money100", "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 0.4] },
            { "type": "Money", "moneyNumber": 100 } ] })");
        // The order along z carries the test: money at 2 and 3, doors at 7 and 11, the finish at
        // 15. Both pickups come before the first door, so the runner can pay for each. GroundMove
        // sits on the track, while the player and the room stand outside it as siblings. The room
        // is at 30, which puts the last way point at 28.
        WriteContent("templates/Level1.json", R"({ "name": "Level1",
            "components": [ { "type": "LevelBehaviour" } ],
            "children": [
              { "name": "Camera", "transform": { "localPosition": [0, 6, -8] },
                "components": [ { "type": "Camera", "isMain": true },
                                { "type": "CameraFollow", "target": { "ref": "Player" } } ] },
              { "name": "Player",
                "components": [ { "type": "Rigidbody", "isKinematic": true },
                                { "type": "BoxCollider", "isTrigger": true, "size": [0.6, 2, 0.6] },
                                { "type": "PlayerController", "pileUpParent": { "ref": "Player/Pile" },
                                  "coinNumber": { "ref": "Player/Label" } } ],
                "children": [ { "name": "Model" }, { "name": "Pile" },
                              { "name": "Label", "components": [ { "type": "TextMesh" } ] } ] },
              { "name": "Track", "components": [ { "type": "GroundMove" }, { "type": "BuyDoorController" } ],
                "children": [
                  { "template": "Money100", "transform": { "localPosition": [0, 0, 2] } },
                  { "template": "Money100", "transform": { "localPosition": [0, 0, 3] } },
                  { "template": "Door", "transform": { "localPosition": [0, 0, 7] } },
                  { "template": "Door", "transform": { "localPosition": [0, 0, 11] } },
                  { "name": "Finish", "transform": { "localPosition": [0, 0, 15] },
                    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [6, 3, 0.4] },
                                    { "type": "Destination" } ] } ] },
              { "name": "Room", "transform": { "localPosition": [0, 0, 30] },
                "components": [ { "type": "RoomController",
                                  "playerPos": [ { "ref": "Room/Way1" }, { "ref": "Room/Way2" } ],
                                  "effect": { "ref": "Room/Effect" } } ],
                "children": [ { "name": "Way1", "transform": { "localPosition": [2, 0, -6] } },
                              { "name": "Way2", "transform": { "localPosition": [0, 0, -2] } },
                              { "name": "Effect", "active": false } ] } ] })");
        // The level brings its own camera and room.
        PlayerController::camera()->Object().SetActive(false);
        // The room made by the base fixture has to go, and its camera is switched off above,
        // because the template holds a RoomController and a main camera of its own.
        engine::Destroy(room->Object());
        StepFrames(1);
        // Gives the manager a parent for levels before the test calls ShowLevel.
        VellFramework::LevelManager::VInstance()->levelParent =
            &Scene().CreateObject("Levels").GetTransform();
    }
};

TEST_F(WholeLevel, RunsFromTheFirstTouchToTheVictoryPanel) {
    auto& levels = *VellFramework::LevelManager::VInstance();
    levels.ShowLevel(1);
    StepFrames(2);
    ASSERT_TRUE(levels.currentLevel);
    RoomController& shown = *levels.currentLevel->roomController;
    const std::vector<BuyDoor*> doors = levels.currentLevel->GetComponentsInChildren<BuyDoor>();
    // A fatal check, because the lines below index both doors.
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0]->name, "Lamp");
    EXPECT_EQ(doors[1]->name, "Rug");
    // A second without input shows that the level waits for a touch and does not start by itself.
    StepSeconds(1);
    EXPECT_FALSE(levels.Playing());

    // The first touch starts play, as the HUD would.
    App().AddHook(engine::FrameStage::AfterInput, [&levels] {
        // The hook runs after input in the same frame as the press, so a single step is enough for
        // Playing to turn true.
        if (engine::Input::Current()->PrimaryDown()) {
            levels.PlayStart();
        }
    });
    // The finger is lifted in the following frame, so the rest of the run goes straight ahead
    // without steering.
    Script({{engine::InputEvent::PointerDown(0, {540, 400})}, {engine::InputEvent::PointerUp(0)}});
    StepFrames(1);
    EXPECT_TRUE(levels.Playing());

    StepSeconds(5);
    // Two pickups of 100 make 200, and the doors take 50 and 80, which leaves 70.
    EXPECT_EQ(Counter(), 200 - 50 - 80);
    EXPECT_TRUE(shown.furnitures.Find("Lamp")->isHave);
    EXPECT_TRUE(shown.furnitures.Find("Rug")->isHave);
    EXPECT_EQ(engine::Prefs::GetInt("Lamp", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("Rug", 0), 1);
    // Play has ended because the finish was reached, yet the panel is still hidden: 5 seconds
    // falls between the contact and the end of the walk and pause.
    EXPECT_FALSE(levels.Playing());
    EXPECT_FALSE(VictoryShown());

    // Enough for what remains of the 2 second walk and the pause of about a second after it.
    StepSeconds(3);
    EXPECT_TRUE(VictoryShown());
    EXPECT_TRUE(shown.effect->ActiveSelf());
    const PlayerController& player = *levels.currentLevel->GetComponentInChildren<PlayerController>(true);
    EXPECT_NEAR(player.GetTransform().LocalScale().x, 5, 1e-4f);
}

}  // namespace
