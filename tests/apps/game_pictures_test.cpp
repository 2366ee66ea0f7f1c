#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "apps/room-runner/autoplay.h"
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
#include "src/panel_manager/ui_manager.h"
#include "src/ui/hud/game_panel.h"
#include "src/ui/result/victory_panel.h"
#include "tests/engine/gl/gl_fixture.h"

namespace {

using gl_test::Pixel;

bool Near(Pixel p, Pixel q, int tolerance) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

// The shipped game, started as the program starts it, drawn offscreen.
class GamePictures : public gl_test::GlFixture {
protected:
    void Start() {
        VellFramework::MonoSingletonRegistry::ResetAll();
        auto script = std::make_unique<engine::ScriptedInput>();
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
    for (const char* item : {"Wall1", "Rug", "Lamp", "Plant"}) {
        engine::Prefs::SetInt(item, 1);
    }
    Start();
    StepAndRender();
    // The backdrop's picture is 0.87 of white at its top, where no cloud is: the room's colour shaded.
    constexpr float kTopShade = 0.87f;
    const engine::Color sky = *engine::Color::FromHex("#BFE6FF");
    EXPECT_THAT(
        At(kWidth - 3, kHeight - 3),
        gl_test::NearPixel(Expected({sky.r * kTopShade, sky.g * kTopShade, sky.b * kTopShade, 1}), 12))
        << "the sky of the living room";

    VellFramework::GamePanel* hud = nullptr;
    ASSERT_TRUE(VellFramework::UIManager::VInstance()->GetPanel(hud));
    const auto& fill = static_cast<const engine::RectTransform&>(hud->RateOfProgress_Ima()->GetTransform());
    const auto corners = fill.GetWorldCorners();  // an overlay canvas: world x and y are pixels
    // Low in the bar, below most of the percentage label drawn over its middle, and above the bottom
    // edge, which the picture's mipmaps soften at this size.
    const int row = static_cast<int>(corners[0].y + (corners[1].y - corners[0].y) * 0.3f);
    int end = static_cast<int>(corners[0].x);
    for (int x = end; x < static_cast<int>(corners[2].x); ++x) {
        if (Near(At(x, row), Expected(*engine::Color::FromHex("#FFC107")), 40)) {
            end = x + 1;
        }
    }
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
    const engine::Vector3 onScreen = engine::Camera::Main()->WorldToScreenPoint(anchor);
    const engine::Vector2 at(onScreen.x, onScreen.y);
    StepAndRender();
    const int before = CountGreen(at, 30);

    const int next = App().GetClock().FrameCount() + 1;
    input->Add(next, engine::InputEvent::KeyDown(engine::Key::C));
    input->Add(next + 1, engine::InputEvent::KeyUp(engine::Key::C));
    StepFrames(40);
    ASSERT_EQ(player->pileUpObjs.size(), 20u);
    StepAndRender();
    EXPECT_GT(CountGreen(at, 30), before + 60) << "twenty bills show on the character's back";
}

// The bubble that pops after a purchase hangs at (0.5, 2.5, 0) on the character: above its right
// shoulder, clear of the head, not at its feet.
TEST_F(GamePictures, PurchaseBubbleShowsAboveTheShoulder) {
    engine::Prefs::SetInt(kBuyDoorNumberKey, 1);  // a later purchase: no showcase flight
    Start();
    StepFrames(120);
    VellFramework::GameManager::VInstance()->coinNumber.SetValue(5000);
    StepFrames(60);  // the bills have stacked
    LevelBehaviour& level = *VellFramework::LevelManager::VInstance()->currentLevel;
    PlayerController* player = level.GetComponentInChildren<PlayerController>();
    ASSERT_NE(player, nullptr);
    BuyDoor* door = nullptr;
    for (BuyDoor* candidate : level.GetComponentsInChildren<BuyDoor>()) {
        door = candidate->name.empty() ? door : candidate;
    }
    ASSERT_NE(door, nullptr);
    StepAndRender();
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
    StepFrames(2);
    StepAndRender();
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::Transform& body = player->GetTransform();
    const engine::Vector3 bubble = camera.WorldToScreenPoint(body.TransformPoint({0.5f, 2.6f, 0}));
    const engine::Vector3 shoulder = camera.WorldToScreenPoint(body.TransformPoint({0.34f, 1.4f, 0}));
    const float unit = camera.WorldToScreenPoint(body.TransformPoint({0.5f, 3.6f, 0})).y - bubble.y;
    const int half = static_cast<int>(unit * 0.3f);
    ASSERT_GT(half, 5) << "the bubble's place is on the screen at a readable size";
    // A change of more than 40 in some channel: the bubble's white rim over the pale paving counts.
    int changed = 0;
    for (int y = static_cast<int>(bubble.y) - half; y < static_cast<int>(bubble.y) + half; ++y) {
        for (int x = static_cast<int>(bubble.x) - half; x < static_cast<int>(bubble.x) + half; ++x) {
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
                !Near(At(x, y), before[static_cast<std::size_t>(y * kWidth + x)], 40)) {
                ++changed;
            }
        }
    }
    EXPECT_GT(bubble.y, shoulder.y + unit * 0.8f) << "well above the shoulder";
    EXPECT_GT(changed, half * half * 2) << "the bubble covers most of its place";
}

// The frames around a level switch, drawn where the program draws them (after the late updates of each
// frame), played by the built-in player from the start of level 1 to the start of level 2.
class LevelSwitchFrames : public GamePictures {
protected:
    using Picture = std::vector<std::uint8_t>;

    std::vector<Picture> PlayThroughTheSwitch() {
        VellFramework::MonoSingletonRegistry::ResetAll();
        App().SetInputSource(std::make_unique<room_runner::Autoplay>());
        const auto problem = room_runner::StartGame(App());
        EXPECT_FALSE(problem) << *problem;
        std::vector<Picture> pictures;
        bool drawing = false;
        const auto hook = App().AddHook(engine::FrameStage::Render, [&] {
            if (drawing) {
                Renderer().Render(Scene(), kWidth, kHeight);
                pictures.push_back(Renderer().ReadPixels());
            }
        });
        auto& levels = *VellFramework::LevelManager::VInstance();
        VellFramework::VictoryPanel* victory = nullptr;
        const auto victoryShowing = [&] {
            return VellFramework::UIManager::VInstance()->GetPanel(victory) && victory->isShowing();
        };
        for (int frame = 0; frame < 60 * 60 && !victoryShowing(); ++frame) {
            StepFrames(1);
        }
        EXPECT_TRUE(victoryShowing()) << "level 1 was won";
        StepFrames(40);  // the panel has come in
        drawing = true;
        for (int frame = 0; frame < 5 * 60 && levels.levelNumber() == 1; ++frame) {
            StepFrames(1);
        }
        EXPECT_EQ(levels.levelNumber(), 2);
        StepFrames(30);
        App().RemoveHook(hook);
        return pictures;
    }

    // The share of pixels that differ clearly between two pictures.
    static float Difference(const Picture& a, const Picture& b) {
        int differing = 0;
        for (std::size_t at = 0; at + 3 < a.size(); at += 4) {
            const int change =
                std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) + std::abs(a[at + 2] - b[at + 2]);
            differing += change > 48;
        }
        return static_cast<float>(differing) / static_cast<float>(a.size() / 4);
    }

    // A picture that differs much from both the one before and the one after is a flash: after a cut
    // the next picture is close to the one after it.
    static void ExpectNoFlash(const std::vector<Picture>& pictures) {
        constexpr float kMuch = 0.15f;
        ASSERT_GT(pictures.size(), 40u);
        for (std::size_t i = 1; i + 1 < pictures.size(); ++i) {
            const float before = Difference(pictures[i - 1], pictures[i]);
            const float after = Difference(pictures[i], pictures[i + 1]);
            EXPECT_FALSE(before > kMuch && after > kMuch)
                << "picture " << i << " of " << pictures.size() << " differs from the one before by "
                << before << " and from the one after by " << after;
        }
    }
};

TEST_F(LevelSwitchFrames, ThePlainSwitchShowsNoFrameOfBothLevels) {
    ExpectNoFlash(PlayThroughTheSwitch());
}

TEST_F(LevelSwitchFrames, TheSwitchToTheNextRoomShowsNoFrameOfBothLevels) {
    // All but one item of the first room owned: the room is finished with level 1.
    for (const char* item : {"Wall1", "Rug", "Lamp", "Plant", "Table", "SofaGrey"}) {
        engine::Prefs::SetInt(item, 1);
    }
    ExpectNoFlash(PlayThroughTheSwitch());
    EXPECT_EQ(engine::Prefs::GetInt(kRoomNumberKey, 0), 2);
}

}  // namespace
