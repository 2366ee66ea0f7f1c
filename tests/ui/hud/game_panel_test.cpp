/*
 * Tests the in-game HUD: hand hint, first press, settings drop-down, progress bar and room
 * preview. The fixture writes a panel template, a room of three items and a preview picture into
 * scratch content. Each test calls ShowLevel, which builds a level with a character, makes it the
 * current one and shows the panel. Tests then tap screen points and step frames at 60 a second,
 * checking widget positions, tween counts and the LevelManager's playing state.
 */
#include "src/ui/hud/game_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/png.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "src/core/mono_singleton.h"
#include "src/feedback/audio_manager.h"
#include "src/gameplay/player_controller.h"
#include "src/gameplay/register_gameplay_components.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/register_level_components.h"
#include "src/level/room_controller.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/hud/register_hud_components.h"
#include "src/ui/switches/register_switches_components.h"
#include "tests/support/ui_fixture.h"

namespace {

using VellFramework::GamePanel;
using VellFramework::LevelManager;

// Screen points on the 1080 x 1920 canvas (no scaling) of the panel below.
constexpr engine::Vector2 kSetAt{1000, 1837.5f};
// The open sound holder lies 162.5 below the top edge, and 1920 - 162.5 = 1757.5. The settings
// button is at 1920 - 82.5 in the same way; x is 1080 - 80 for all three.
constexpr engine::Vector2 kAudioSwitchAt{1000, 1757.5f};
// 1920 - 238.5. This holder has an image that catches presses but no switch inside it.
constexpr engine::Vector2 kVibratorHolderAt{1000, 1681.5f};
// Nothing that catches presses lies here, so a tap counts as off the interface.
constexpr engine::Vector2 kEmptyAt{540, 800};

// Every child the panel uses. The settings button sits at the top right; the holders rest behind it
// (inactive) and slide down below it. Only the button, the holders and the sound switch catch presses.
constexpr const char* kPanelTemplate = R"({"name": "GamePanel",
    "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "GamePanel"}],
    "children": [
        {"name": "SliderToStart", "rectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                                    "anchoredPosition": [0, 250]},
         "components": [{"type": "Text", "text": "SLIDE TO START", "raycastTarget": false}]},
        {"name": "Hand", "rectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0]},
         "components": [{"type": "Image", "raycastTarget": false}]},
        {"name": "AudioBtnBG", "active": false,
         "rectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-80, -82.5],
                           "sizeDelta": [70, 70]},
         "components": [{"type": "Image"}],
         "children": [{"name": "AudioBtn", "rectTransform": {"sizeDelta": [60, 60]},
                       "components": [{"type": "Image"}, {"type": "Button"}, {"type": "AudioBtnUI"}],
                       "children": [{"name": "Off", "rectTransform": {},
                                     "components": [{"type": "Image", "raycastTarget": false}]}]}]},
        {"name": "VibratorBtnBG", "active": false,
         "rectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-80, -82.5],
                           "sizeDelta": [70, 70]},
         "components": [{"type": "Image"}]},
        {"name": "SettingBtn", "rectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1],
                                                 "anchoredPosition": [-80, -82.5], "sizeDelta": [80, 80]},
         "components": [{"type": "Image", "raycastTarget": false}]},
        {"name": "Set", "rectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1],
                                          "anchoredPosition": [-80, -82.5], "sizeDelta": [80, 80]},
         "components": [{"type": "Image", "color": "#FFFFFF00"}, {"type": "Button"}]},
        {"name": "LevelNumber", "rectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                  "anchoredPosition": [0, -90]},
         "components": [{"type": "Text", "raycastTarget": false}]},
        {"name": "RateOfProgressBG", "rectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                       "anchoredPosition": [0, -180], "sizeDelta": [400, 40]},
         "components": [{"type": "Image", "raycastTarget": false}],
         "children": [
            {"name": "RateOfProgress", "rectTransform": {},
             "components": [{"type": "Image", "imageType": "Filled", "raycastTarget": false}]},
            {"name": "Room", "rectTransform": {}, "components": [{"type": "Image", "raycastTarget": false}]},
            {"name": "RateOfProgressText", "rectTransform": {},
             "components": [{"type": "Text", "raycastTarget": false}]}]},
        {"name": "PreviewRoomBG", "rectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1],
                                                    "anchoredPosition": [-109.9, -259.9], "sizeDelta": [180, 180]},
         "components": [{"type": "Image", "raycastTarget": false}],
         "children": [{"name": "PreviewRoom", "rectTransform": {},
                       "components": [{"type": "Image", "raycastTarget": false}]}]}]})";

// The HUD on a "[UI]" canvas with its panel manager, over a level of three unowned items and a
// character that can walk.
class Hud : public ui_test::UiFixture {
protected:
    // The component types are registered before a test shows the panel, since the templates refer
    // to them by name.
    Hud() : UiFixture(test_support::Content::Scratch) {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterGameplayComponents();
        RegisterLevelComponents();
        RegisterHudComponents();
        RegisterSwitchesComponents();
        WriteContent("templates/GamePanel.json", kPanelTemplate);
        // Three items make each unlock worth a third of the progress.
        WriteContent("templates/Room1.json", R"({"name": "Room1", "children": [
            {"name": "Lamp", "components": [{"type": "Furniture", "price": 10}]},
            {"name": "Rug", "components": [{"type": "Furniture", "price": 20}]},
            {"name": "Sofa", "components": [{"type": "Furniture", "price": 30}]}]})");
        WriteContent("templates/MagicPillarBlastBlue.json", R"({"name": "MagicPillarBlastBlue"})");
        WritePreviewPicture();
        engine::Canvas& canvas = AddCanvas("[UI]");
        ui = &canvas.Object().AddComponent<VellFramework::UIManager>();
    }

    // What the level manager does for each level: the level, then the HUD shown again, its progress and
    // its preview.
    void ShowLevel() {
        engine::SceneObject& level = Scene().CreateObject("Level");
        room = &Scene().CreateObject("Room", &level.GetTransform()).AddComponent<RoomController>();
        AddCharacter(level.GetTransform());
        LevelBehaviour& behaviour = level.AddComponent<LevelBehaviour>();
        // Runs once the room and the character are children of the level.
        behaviour.Init();
        // Set before the panel is shown, so the HUD's calls below have a current level to work
        // from.
        Levels().currentLevel = &behaviour;
        panel = ui->ShowPanel<GamePanel>(true);
        ASSERT_NE(panel, nullptr);
        panel->ShowARateOfProgress();
        panel->ShowRoomPreview();
    }

    void AddCharacter(engine::Transform& level) {
        engine::SceneObject& player = Scene().CreateObject("Player", &level);
        // The player stays inactive while it is put together, so its controller becomes active
        // with the model, both animation states and the pile parent already in place.
        player.SetActive(false);
        animator = &Scene().CreateObject("Model", &player.GetTransform()).AddComponent<engine::Animator>();
        animator->AddState("Idle");
        animator->AddState("Walk");
        player.AddComponent<PlayerController>().pileUpParent =
            &Scene().CreateObject("Pile", &player.GetTransform()).GetTransform();
        player.SetActive(true);
    }

    void WritePreviewPicture() {
        const std::filesystem::path file =
            App().GetPlatform().AssetsFolder() / "sprites" / "Room1_Preview.png";
        std::filesystem::create_directories(file.parent_path());
        // 2 x 2 pixels of four bytes. The width of 2 is what the preview test later recognises the
        // picture by.
        const std::vector<std::uint8_t> pixels(2 * 2 * 4, 200);
        std::string error;
        ASSERT_TRUE(engine::WritePng(file, 2, 2, pixels, error)) << error;
    }

    static LevelManager& Levels() { return *LevelManager::VInstance(); }
    static engine::RectTransform& RectOf(engine::Component& widget) {
        return static_cast<engine::RectTransform&>(widget.GetTransform());
    }
    float AudioHolderY() { return RectOf(*panel->AudioBtnBG_Ima()).AnchoredPosition().y; }
    float VibratorHolderY() { return RectOf(*panel->VibratorBtnBG_Ima()).AnchoredPosition().y; }
    // True only with both holders active, so its being false doesn't prove that both are hidden;
    // the closing test checks each one.
    bool HoldersActive() {
        return panel->AudioBtnBG_Ima()->Object().ActiveSelf() &&
               panel->VibratorBtnBG_Ima()->Object().ActiveSelf();
    }
    // The two hints are hidden differently: the hand has its image component disabled, while the
    // text has its whole object deactivated.
    bool WaitingForFirstTouch() {
        return panel->Hand_Ima()->IsEnabled() && panel->SliderToStart_Rec()->Object().ActiveSelf();
    }

    // Steps `frames` frames and gives the lowest sound-holder position seen after each.
    float LowestAudioHolderYOver(int frames) {
        // Sampling after every frame catches an overshoot that has gone again by the end of the
        // slide. The starting position counts too, so the result is never above it.
        float lowest = AudioHolderY();
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            lowest = std::min(lowest, AudioHolderY());
        }
        return lowest;
    }

    // A member, so that the scope lasts as long as the test does.
    engine::EventSystem::Scope eventScope{events};
    VellFramework::UIManager* ui = nullptr;
    GamePanel* panel = nullptr;
    RoomController* room = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(Hud, EveryShowingRestartsTheHandHintAndRefreshesTheLevelLabel) {
    // Stored before the level is shown, because the label takes its number when the panel appears.
    engine::Prefs::SetInt("Level", 7);
    ShowLevel();
    EXPECT_EQ(panel->LevelNumber_Tex()->text, "LEVEL 7");
    EXPECT_TRUE(WaitingForFirstTouch());
    engine::RectTransform& hand = RectOf(*panel->Hand_Ima());
    EXPECT_EQ(hand.AnchoredPosition(), engine::Vector2(-150, 300));

    // One way per second, linearly, then back.
    const struct {
        // The hand covers 300 units in 60 frames, 5 in each, so 30 frames take it from -150 to 0
        // and 30 more to 150.
        int frames;
        float x;
    } swing[] = {{30, 0}, {30, 150}, {30, 0}, {30, -150}};
    for (const auto& step : swing) {
        StepFrames(step.frames);
        // The tolerance of 5.1 allows for being one frame off.
        EXPECT_NEAR(hand.AnchoredPosition().x, step.x, 5.1f) << "frame " << Clock().FrameCount();
        EXPECT_FLOAT_EQ(hand.AnchoredPosition().y, 300);
    }

    Tap(kEmptyAt);
    ASSERT_FALSE(WaitingForFirstTouch());
    // The new number appears on the label after the panel is shown again.
    Levels().SetLevelNumber(8);
    ui->ShowPanel<GamePanel>(true);
    EXPECT_EQ(panel->LevelNumber_Tex()->text, "LEVEL 8");
    EXPECT_TRUE(WaitingForFirstTouch());
    EXPECT_EQ(hand.AnchoredPosition(), engine::Vector2(-150, 300));
    // Kill gives the number of tweens it ended under this id; 2 would mean that both showings had
    // left a swing running.
    EXPECT_EQ(engine::tween::Kill("HandTween"), 1) << "the earlier swing was replaced";
}

TEST_F(Hud, TheFirstPressOffTheInterfaceStartsPlayAndTheWalk) {
    ShowLevel();
    StepFrames(1);
    Tap(kEmptyAt);
    EXPECT_TRUE(Levels().Playing());
    EXPECT_FALSE(panel->Hand_Ima()->IsEnabled());
    EXPECT_FALSE(panel->SliderToStart_Rec()->Object().ActiveSelf());
    // The press reaches the character as well: it heads for the walking state without further
    // input.
    EXPECT_EQ(animator->TargetState(), "Walk");

    // Only the first press starts play: one after the level stopped it does not start it again.
    Levels().PlayStop();
    // The hint is gone by now, so this press has no waiting start to trigger.
    Tap(kEmptyAt);
    EXPECT_FALSE(Levels().Playing());
}

TEST_F(Hud, APressOnTheSettingsButtonOpensThemWithoutStartingPlayAndAPressElsewhereDoesBoth) {
    ShowLevel();
    StepFrames(1);
    Tap(kSetAt);
    EXPECT_FALSE(Levels().Playing());
    EXPECT_TRUE(WaitingForFirstTouch());
    // The flag is set and the holders are active as soon as the tap is over, before any frame of
    // the slide is stepped here.
    EXPECT_TRUE(panel->showingSetting);
    EXPECT_TRUE(HoldersActive());

    // Twelve frames are 0.2 seconds, in which the slide goes at least one unit too far and
    // settles.
    EXPECT_LT(LowestAudioHolderYOver(12), -162.5f - 1) << "slides out past its place and back";
    EXPECT_FLOAT_EQ(AudioHolderY(), -162.5f);
    // The holders start together at -82.5 behind the button and end 80 and 156 below that.
    EXPECT_FLOAT_EQ(VibratorHolderY(), -238.5f);

    // One press both starts play and closes the settings.
    Tap(kEmptyAt);
    EXPECT_TRUE(Levels().Playing());
    EXPECT_TRUE(panel->showingSetting) << "until the slide back ends";
    // The way back first dips below -162.5, although it ends higher up.
    EXPECT_LT(LowestAudioHolderYOver(12), -162.5f - 1) << "draws back before sliding in";
    EXPECT_FLOAT_EQ(AudioHolderY(), -82.5f);
    EXPECT_FLOAT_EQ(VibratorHolderY(), -82.5f);
    // The flag clears and the holders are deactivated by the end of the slide, not at the press.
    EXPECT_FALSE(panel->showingSetting);
    EXPECT_FALSE(panel->AudioBtnBG_Ima()->Object().ActiveSelf());
    EXPECT_FALSE(panel->VibratorBtnBG_Ima()->Object().ActiveSelf());
}

TEST_F(Hud, SwitchPressesKeepTheSettingsOpenAndAnyOtherPressClosesThem) {
    ShowLevel();
    Tap(kSetAt);
    // More than the twelve frames the slide needs, so the holders are at rest under the points
    // tapped next.
    StepFrames(15);

    Tap(kAudioSwitchAt);
    EXPECT_FALSE(VellFramework::AudioManager::VInstance()->soundIsOn()) << "the press reached the switch";
    // The holder has no button, yet a press on it still counts as one inside the settings.
    Tap(kVibratorHolderAt);
    StepFrames(15);
    EXPECT_TRUE(panel->showingSetting);
    EXPECT_FLOAT_EQ(AudioHolderY(), -162.5f);

    // The press on the settings button closes them; its click, while they close, is ignored.
    Tap(kSetAt);
    // Passing true finishes the tweens instead of dropping them, so the end state can be checked
    // without stepping. The count of 2 is one slide for each holder; a click that reopened the
    // settings would leave the flag set.
    EXPECT_EQ(engine::tween::Kill("ShowSetting", true), 2);
    EXPECT_FALSE(panel->showingSetting);
    EXPECT_FALSE(HoldersActive());
    EXPECT_FLOAT_EQ(AudioHolderY(), -82.5f);
    EXPECT_FLOAT_EQ(VibratorHolderY(), -82.5f);
    EXPECT_FALSE(Levels().Playing()) << "every press so far was on the interface";
}

// Two of three items is 66.7 percent, and the label must read 66%, not 67%. The bar itself takes
// the unrounded share.
TEST_F(Hud, ProgressShowsTheOwnedShareRoundedDown) {
    ShowLevel();
    const struct {
        const char* unlock;
        float fill;
        const char* label;
    } cases[] = {
        {nullptr, 0, "0%"}, {"Lamp", 1 / 3.0f, "33%"}, {"Rug", 2 / 3.0f, "66%"}, {"Sofa", 1, "100%"}};
    // Unlocks add up from row to row, so the order of the table matters; the first row unlocks
    // nothing and shows the empty state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.unlock) {
            // Set again before each unlock, whose success is asserted.
            room->canUnLock = true;
            ASSERT_TRUE(room->Unlock(c.unlock));
        }
        // The bar and its label are read after this refresh, not straight after the unlock.
        panel->ShowARateOfProgress();
        EXPECT_FLOAT_EQ(panel->RateOfProgress_Ima()->FillAmount(), c.fill);
        EXPECT_EQ(panel->RateOfProgressText_Tex()->text, c.label);
    }
}

TEST_F(Hud, ThePreviewStartsLargeInTheMiddleAndFliesIntoItsCornerAfterASecond) {
    ShowLevel();
    engine::RectTransform& frame = RectOf(*panel->PreviewRoomBG_Ima());
    ASSERT_TRUE(panel->PreviewRoom_Ima()->sprite);
    // Two pixels wide, as written by WritePreviewPicture, so the picture came from the room's own
    // file.
    EXPECT_EQ(panel->PreviewRoom_Ima()->sprite->Width(), 2);
    EXPECT_EQ(frame.LocalScale(), engine::Vector3(3, 3, 3));

    StepFrames(1);
    // The frame is anchored to the top right corner, so half of 1080 to the left and half of 1920
    // down is the middle of the screen.
    EXPECT_EQ(frame.AnchoredPosition(), engine::Vector2(-540, -960));
    // Frame 55 in all, still inside the first second, so nothing may have moved.
    StepFrames(54);
    EXPECT_EQ(frame.AnchoredPosition(), engine::Vector2(-540, -960));
    EXPECT_EQ(frame.LocalScale(), engine::Vector3(3, 3, 3));

    // Frame 75 is about a quarter of a second into the flight, so scale and position must lie
    // strictly between their two ends.
    StepFrames(20);
    EXPECT_GT(frame.LocalScale().x, 1);
    EXPECT_LT(frame.LocalScale().x, 3);
    EXPECT_GT(frame.AnchoredPosition().x, -540);
    EXPECT_LT(frame.AnchoredPosition().x, -109.9f);

    // By frame 95 the flight is over, and the frame rests at the place and size given in the
    // template.
    StepFrames(20);
    EXPECT_EQ(frame.LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(frame.AnchoredPosition().x, -109.9f);
    EXPECT_FLOAT_EQ(frame.AnchoredPosition().y, -259.9f);
}

}  // namespace
