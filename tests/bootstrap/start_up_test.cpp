/*
 * Boots the full scene template with scripted input and checks it from the outside, through the
 * managers, the panels and the saved preferences. Input is queued for coming frames and takes
 * effect as the tests step the clock, so each expectation follows enough steps for its result to
 * appear. One test looks at the state straight after start-up, one plays a level through to the
 * next, and one goes through the keyboard shortcuts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/scene/scene_object.h"
#include "engine/templates/instantiate.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "src/bootstrap/register_game_components.h"
#include "src/core/mono_singleton.h"
#include "src/gameplay/ground_move.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"
#include "src/panel_manager/ui_manager.h"
#include "src/pools/object_pool.h"
#include "src/pools/object_pool_manager.h"
#include "src/ui/coins/coin_panel.h"
#include "src/ui/hud/game_panel.h"
#include "src/ui/result/victory_panel.h"
#include "tests/support/app_fixture.h"

namespace {

using VellFramework::LevelManager;
using VellFramework::UIManager;

// The shipped scene, started as the game starts it.
class StartUp : public test_support::AppFixture {
protected:
    StartUp() {
        // The reset and the registration come before the scene is instantiated: a later reset
        // would drop singletons the new scene had set up, and the template needs its component
        // types known.
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterGameComponents();
        const auto scene = App().GetAssets().Load<engine::Template>("Scene");
        EXPECT_NE(engine::Instantiate(*scene, Scene(), nullptr, true, &App().GetAssets()), nullptr);
        auto script = std::make_unique<engine::ScriptedInput>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. It lets
        // tests add events after the app has taken ownership.
        input = script.get();
        App().SetInputSource(std::move(script));
    }

    static LevelManager& Levels() { return *LevelManager::VInstance(); }

    // Gives null both for a panel that does not exist and for one that is hidden, so a non-null
    // result means the panel is showing. The type of the pointer passed to GetPanel selects the
    // panel.
    template <class T>
    static T* Shown() {
        T* panel = nullptr;
        return UIManager::VInstance()->GetPanel(panel) && panel->isShowing() ? panel : nullptr;
    }

    // Presses in the next frame and releases in the one after, at a screen point.
    void Tap(engine::Vector2 at) {
        const int next = Clock().FrameCount() + 1;
        input->Add(next, engine::InputEvent::PointerDown(0, at));
        input->Add(next + 1, engine::InputEvent::PointerUp(0, at));
        StepFrames(2);
    }
    void Key(engine::Key key) {
        // Press and release go into separate frames: called at frame 10, the key goes down in 11
        // and up in 12. Both frames have run on return, so calls can follow one another without
        // overlapping.
        const int next = Clock().FrameCount() + 1;
        input->Add(next, engine::InputEvent::KeyDown(key));
        input->Add(next + 1, engine::InputEvent::KeyUp(key));
        StepFrames(2);
    }

    // Corners 0 and 2 lie diagonally opposite, so their mean is the rectangle's centre even when
    // it is rotated. The canvas's own event camera does the projection, so the point matches where
    // input is tested. The rectangle must sit under a Canvas, as the result of that lookup is used
    // unchecked.
    static engine::Vector2 ScreenCentreOf(const engine::RectTransform& rectangle) {
        const auto corners = rectangle.GetWorldCorners();
        const auto* canvas = rectangle.Object().GetComponentInParent<engine::Canvas>();
        return engine::WorldToScreenPoint(canvas->EventCamera(), (corners[0] + corners[2]) * 0.5f);
    }

    engine::ScriptedInput* input = nullptr;  // owned by the app
};

// No frame is stepped here, so all of this must be ready as soon as the scene is instantiated. The
// first four pools are compared in order, both by path and by the number of objects waiting;
// further pools may follow them.
TEST_F(StartUp, PrewarmsThePoolsAndShowsTheHudTheCounterAndTheSavedLevel) {
    const std::pair<const char*, std::size_t> expected[] = {
        {"MoneyOnPeople", 20}, {"CostMoney", 5}, {"ShowMoneyText", 10}, {"MagicPillarBlastBlue", 2}};
    const auto& pools = VellFramework::ObjectPoolManager::VInstance()->objectPoolDic;
    ASSERT_GE(pools.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pools[i].first.Path, expected[i].first);
        EXPECT_EQ(pools[i].second->poolQueue.size(), expected[i].second) << expected[i].first;
    }
    EXPECT_NE(Shown<VellFramework::GamePanel>(), nullptr);
    EXPECT_NE(Shown<VellFramework::CoinPanel>(), nullptr);
    ASSERT_TRUE(Levels().currentLevel);
    EXPECT_EQ(Levels().levelNumber(), 1);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(StartUp, PlaysALevelFromTheFirstTouchThroughAPurchaseToTheNextLevel) {
    StepFrames(2);
    const engine::Vector2 start(540, 500);
    // The matching release is queued after the victory panel shows. Until then the pointer stays
    // down at one point, so the run goes straight.
    input->Add(Clock().FrameCount() + 1, engine::InputEvent::PointerDown(0, start));
    StepFrames(2);
    ASSERT_TRUE(Levels().Playing()) << "a press away from the interface starts the run";

    VellFramework::VictoryPanel* victory = nullptr;
    float progress = 0.0f;
    // The cap of 3600 frames, a minute at 60 frames a second, turns a run that never finishes into
    // a failure instead of a hang. The assignment in the condition keeps the panel for the checks
    // below.
    for (int frame = 0; frame < 60 * 60 && !(victory = Shown<VellFramework::VictoryPanel>()); ++frame) {
        // Sampled before each step, so the value kept is the last one read while the run was on.
        // Frames without a room, or with a room that has no furniture yet, leave the earlier
        // reading in place.
        if (const RoomController* room = Levels().currentLevel->roomController.Get();
            room && room->furnitures.Count()) {
            progress = room->GetTheLockRateOfProgress();
        }
        StepFrames(1);
    }
    ASSERT_NE(victory, nullptr) << "the run reaches the finish and the victory panel";
    EXPECT_GT(progress, 0.0f) << "a straight run buys at least one item";
    EXPECT_EQ(engine::Prefs::GetInt("BuyDoorNumber", 0), 1);
    // The held pointer is let go first, because the tap below presses with the same pointer id, 0.
    input->Add(Clock().FrameCount() + 1, engine::InputEvent::PointerUp(0, start));
    StepFrames(40);  // the panel's entrance

    const auto& button =
        static_cast<const engine::RectTransform&>(victory->ContinueButton_Btn()->GetTransform());
    Tap(ScreenCentreOf(button));
    StepFrames(65);  // the panel leaves, the iris closes on the room, then the panel hides
    EXPECT_FALSE(victory->isShowing());
    // Both the stored number and the live level must have moved on; either one alone could be
    // stale.
    EXPECT_EQ(engine::Prefs::GetInt("Level", 0), 2);
    EXPECT_EQ(Levels().levelNumber(), 2);
    EXPECT_EQ(Levels().currentLevel->Object().Name(), "Level2");
    EXPECT_FALSE(Levels().Playing());

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(engine::Vector3::Distance(camera->GetTransform().Position(), engine::Vector3(0, 5, -6.5f)),
              1e-3f)
        << "the camera is back from the finish's wide view";
    // With a target still set, the follow component could pull the camera off its starting place.
    EXPECT_FALSE(camera->GetComponent<engine::CameraFollow>()->target);
}

// The steps build on one another: the restart acts on the level that N opened, and the speed keys
// act on the restarted one.
TEST_F(StartUp, DeveloperKeysJumpWinRestartAndChangeTheTrackSpeed) {
    StepFrames(2);
    Key(engine::Key::N);
    EXPECT_EQ(Levels().levelNumber(), 2);
    EXPECT_EQ(Levels().currentLevel->Object().Name(), "Level2");

    // The level number is the same before and after a restart, so it proves nothing. This
    // reference turns false once the old object is destroyed, which shows that a new one took its
    // place.
    const engine::Ref<LevelBehaviour> before = Levels().currentLevel;
    Key(engine::Key::R);
    StepFrames(1);  // the level left goes two frames after the new one is shown
    EXPECT_FALSE(before) << "the level was shown anew";
    EXPECT_EQ(Levels().levelNumber(), 2);

    // Looks the grounds up afresh on each call and adds up their speeds, so one number covers
    // however many the level has.
    const auto speeds = [] {
        float sum = 0;
        for (const GroundMove* ground : Levels().currentLevel->GetComponentsInChildren<GroundMove>()) {
            sum += ground->moveSpeed;
        }
        return sum;
    };
    const int grounds = static_cast<int>(Levels().currentLevel->GetComponentsInChildren<GroundMove>().size());
    ASSERT_GT(grounds, 0);
    const float base = speeds();
    Key(engine::Key::UpArrow);
    // One press adds 1 to each ground's speed, so the sum grows by the number of grounds. Two
    // grounds at 5 go from 10 to 12, and the two presses down that follow bring them to 8, one
    // below the start for each.
    EXPECT_FLOAT_EQ(speeds(), base + grounds);
    Key(engine::Key::DownArrow);
    Key(engine::Key::DownArrow);
    EXPECT_FLOAT_EQ(speeds(), base - grounds);

    Key(engine::Key::M);
    // The win needs one more frame after the key's two before the panel counts as showing.
    StepFrames(1);
    EXPECT_NE(Shown<VellFramework::VictoryPanel>(), nullptr);
}

}  // namespace
