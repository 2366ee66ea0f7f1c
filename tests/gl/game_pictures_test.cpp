/*
 * Starts the real game offscreen, brings it to a chosen state and judges the rendered pixels.
 * Saved preferences must be written before Start, because the game comes up from them. From there
 * a test steps frames until the scene has settled, renders, and reads pixels at places found by
 * projecting world points or taking UI corners. Where the scene may already hold similar colours,
 * a picture from before the action is compared with one from after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "apps/room-runner/game_session.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "src/core/mono_singleton.h"
#include "src/data/pref_keys.h"
#include "src/gameplay/buy_door.h"
#include "src/gameplay/player_controller.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"
#include "src/ui/hud/game_panel.h"
#include "src/ui/ui_manager.h"
#include "tests/gl/gl_fixture.h"

namespace {

using gl_test::Pixel;

// Each colour channel must lie within the tolerance on its own, limits included. Alpha is not
// compared.
bool Near(Pixel p, Pixel q, int tolerance) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

// The shipped game, started as the program starts it, drawn offscreen.
class GamePictures : public gl_test::GlFixture {
protected:
    void Start() {
        // Singletons outlive a single test, so the registry is cleared before the game starts and
        // builds its managers again.
        VellFramework::MonoSingletonRegistry::ResetAll();
        auto script = std::make_unique<engine::ScriptedInput>();
        // The raw pointer is taken before the move, after which the app owns the script and the
        // local pointer is empty.
        input = script.get();
        App().SetInputSource(std::move(script));
        const auto problem = room_runner::StartGame(App());
        ASSERT_FALSE(problem) << *problem;
        StepFrames(3);
    }

    // Green pixels (lit bills, whatever their shade) in a box of `half` pixels around a screen point.
    int CountGreen(engine::Vector2 centre, int half) const {
        int count = 0;
        for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y) {
            for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const Pixel p = At(x, y);
                // Compares green with the other channels rather than with a fixed colour: (20, 70,
                // 20) counts though it is dark, while the pale (200, 230, 200) does not.
                if (p.g > p.r + 40 && p.g > p.b + 40) {
                    ++count;
                }
            }
        }
        return count;
    }

    engine::ScriptedInput* input = nullptr;  // owned by the app
};

TEST_F(GamePictures, SkyAtTheTopAndTheProgressBarFilledToTheRoomsShare) {
    // These four purchases have to bring the room's progress to one half, which is asserted
    // further down before the bar is measured against it.
    for (const char* item : {"Wall1", "Rug", "Lamp", "Plant"}) {
        engine::Prefs::SetInt(item, 1);
    }
    Start();
    StepAndRender();
    EXPECT_THAT(At(kWidth - 3, kHeight - 3),
                gl_test::NearPixel(Expected(*engine::Color::FromHex("#BFE6FF")), 12))
        << "the sky of the living room";

    VellFramework::GamePanel* hud = nullptr;
    ASSERT_TRUE(VellFramework::UIManager::VInstance()->GetPanel(hud));
    const auto& fill = static_cast<const engine::RectTransform&>(hud->RateOfProgress_Ima()->GetTransform());
    const auto corners = fill.GetWorldCorners();  // an overlay canvas: world x and y are pixels
    // Low in the bar, below most of the percentage label drawn over its middle, and above the bottom
    // edge, which the picture's mipmaps soften at this size.
    const int row = static_cast<int>(corners[0].y + (corners[1].y - corners[0].y) * 0.3f);
    // Starting at the left edge means that a bar with no matching pixel gives a share of 0.
    int end = static_cast<int>(corners[0].x);
    for (int x = end; x < static_cast<int>(corners[2].x); ++x) {
        // Keeps the last match instead of stopping at the first miss, so a piece of the label
        // crossing this row does not cut the bar short.
        if (Near(At(x, row), Expected(*engine::Color::FromHex("#FFC107")), 40)) {
            end = x + 1;
        }
    }
    // The corners span the whole bar, filled or not. With edges at 100 and 300 and the last match
    // at 199, end is 200 and the share is 0.5.
    const float share = (end - corners[0].x) / (corners[2].x - corners[0].x);
    const float progress =
        VellFramework::LevelManager::VInstance()->currentLevel->roomController->GetTheLockRateOfProgress();
    EXPECT_FLOAT_EQ(progress, 0.5f);
    EXPECT_NEAR(share, progress, 0.06f) << "the bar's fill";
}

TEST_F(GamePictures, KeyCStacksBillsOnTheCharacter) {
    Start();
    StepFrames(120);  // the room preview has flown into its corner
    const PlayerController* player =
        VellFramework::LevelManager::VInstance()->currentLevel->GetComponentInChildren<PlayerController>();
    ASSERT_NE(player, nullptr);
    // Twenty bills stand higher than the character's head.
    const engine::Vector3 anchor = player->pileUpParent->Position() + engine::Vector3(0, 1.0f, 0);
    // Projected once and used for both counts, so the character and the camera have to stay where
    // they are in between.
    const engine::Vector3 onScreen = engine::Camera::Main()->WorldToScreenPoint(anchor);
    const engine::Vector2 at(onScreen.x, onScreen.y);
    StepAndRender();
    const int before = CountGreen(at, 30);

    // Events are tied to frame numbers. The press goes to the coming frame and the release to the
    // one after, so the game sees the key held for a single frame.
    const int next = App().GetClock().FrameCount() + 1;
    input->Add(next, engine::InputEvent::KeyDown(engine::Key::C));
    input->Add(next + 1, engine::InputEvent::KeyUp(engine::Key::C));
    StepFrames(40);
    ASSERT_EQ(player->pileUpObjs.size(), 20u);
    StepAndRender();
    // The scene may have green of its own, so the test asks for a rise of more than 60 pixels out
    // of the 3600 in the box, not for a total.
    EXPECT_GT(CountGreen(at, 30), before + 60) << "twenty bills show on the character's back";
}

// The bubble that pops after a purchase hangs at (0.5, 2.5, 0) on the character: above its right
// shoulder, clear of the head, not at its feet.
TEST_F(GamePictures, PurchaseBubbleShowsAboveTheShoulder) {
    engine::Prefs::SetInt(kBuyDoorNumberKey, 1);  // a later purchase: no showcase flight
    Start();
    StepFrames(120);
    // Set before the reference picture and given time to stack, so the growing pile is not
    // mistaken for the bubble.
    VellFramework::GameManager::VInstance()->coinNumber.SetValue(5000);
    StepFrames(60);  // the bills have stacked
    LevelBehaviour& level = *VellFramework::LevelManager::VInstance()->currentLevel;
    PlayerController* player = level.GetComponentInChildren<PlayerController>();
    ASSERT_NE(player, nullptr);
    BuyDoor* door = nullptr;
    for (BuyDoor* candidate : level.GetComponentsInChildren<BuyDoor>()) {
        // Doors without a name are passed over, and the last named one found is used.
        door = candidate->name.empty() ? door : candidate;
    }
    ASSERT_NE(door, nullptr);
    StepAndRender();
    // Copied row by row from y = 0, which is why the later lookup uses y * kWidth + x.
    const std::vector<Pixel> before = [this] {
        std::vector<Pixel> all;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                all.push_back(At(x, y));
            }
        }
        return all;
    }();

    door->Buy(*player);
    // Two frames are enough for the bubble to appear and leave little time for the rest of the
    // picture to change.
    StepFrames(2);
    StepAndRender();
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::Transform& body = player->GetTransform();
    const engine::Vector3 bubble = camera.WorldToScreenPoint(body.TransformPoint({0.5f, 2.6f, 0}));
    const engine::Vector3 shoulder = camera.WorldToScreenPoint(body.TransformPoint({0.34f, 1.4f, 0}));
    // The height in pixels of one body unit at the bubble's place. The sample box is sized from
    // it, so the check follows the camera's distance.
    const float unit = camera.WorldToScreenPoint(body.TransformPoint({0.5f, 3.6f, 0})).y - bubble.y;
    const int half = static_cast<int>(unit * 0.3f);
    ASSERT_GT(half, 5) << "the bubble's place is on the screen at a readable size";
    int changed = 0;
    for (int y = static_cast<int>(bubble.y) - half; y < static_cast<int>(bubble.y) + half; ++y) {
        for (int x = static_cast<int>(bubble.x) - half; x < static_cast<int>(bubble.x) + half; ++x) {
            // The bounds are tested first, so neither the picture nor the saved copy is read
            // outside its range.
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
                !Near(At(x, y), before[static_cast<std::size_t>(y * kWidth + x)], 60)) {
                ++changed;
            }
        }
    }
    EXPECT_GT(bubble.y, shoulder.y + unit * 0.8f) << "well above the shoulder";
    // The box holds 4 * half * half pixels, so this asks for more than half of them. With unit at
    // 40, half is 12, the box has 576 pixels and more than 288 must have changed.
    EXPECT_GT(changed, half * half * 2) << "the bubble covers most of its place";
}

}  // namespace
