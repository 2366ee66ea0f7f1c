/*
 * Builds the sound and vibration switches from templates, taps them at fixed screen points and
 * compares three things: the stored preference, what the button shows, and the haptics that were
 * played. Preferences and the device model have to be set before MakeSwitches, since the switches
 * show the stored state from their first frame. State is stored as 1 for on and 0 for off, and
 * with nothing stored both switches are on. The haptics device is a recorder, so a vibration can
 * be checked by its level.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/png.h"
#include "engine/assets/sprite.h"
#include "engine/haptics/recording_haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/ui/image.h"
#include "src/core/mono_singleton.h"
#include "src/feedback/audio_manager.h"
#include "src/feedback/vibrator_manager.h"
#include "src/pools/res_manager.h"
#include "src/ui/switches/register_switches_components.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::HapticLevel;
using Levels = std::vector<HapticLevel>;

// These follow from the template's anchoredPosition of 200 to either side of the canvas middle at
// (540, 960): 540 - 200 = 340 and 540 + 200 = 740. Moving a button in the template means moving
// its point here too.
constexpr engine::Vector2 kAudioAt{340, 960};
constexpr engine::Vector2 kVibratorAt{740, 960};

// The two switches side by side on the "[UI]" canvas, each a button with its off marker as first child.
class Switches : public ui_test::UiFixture {
protected:
    Switches() : UiFixture(test_support::Content::Scratch) {
        // Singletons can outlast a test, so they are reset before anything is built; otherwise a
        // manager could bring the previous test's state into this one.
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterSwitchesComponents();
        // The markers have raycastTarget off because they lie on top of their buttons; with it on,
        // a visible marker would be hit by the tap in place of the button.
        WriteContent("templates/Switches.json", R"({"name": "Switches",
            "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "children": [
                {"name": "AudioBtn", "rectTransform": {"anchoredPosition": [-200, 0]},
                 "components": [{"type": "Image"}, {"type": "Button"}, {"type": "AudioBtnUI"}],
                 "children": [{"name": "Off", "rectTransform": {},
                               "components": [{"type": "Image", "raycastTarget": false}]}]},
                {"name": "VibratorBtn", "rectTransform": {"anchoredPosition": [200, 0]},
                 "components": [{"type": "Image"}, {"type": "Button"}, {"type": "VibratorBtnUI"}],
                 "children": [{"name": "Off", "rectTransform": {},
                               "components": [{"type": "Image", "raycastTarget": false}]}]}]})");
        canvas = &AddCanvas("[UI]");
    }

    // After the test has set up the store and the device.
    void MakeSwitches(const char* key = "Switches") {
        const auto source = VellFramework::ResManager::VInstance()->Load<engine::Template>(key);
        // A failed ASSERT only leaves this helper, and the calling test runs on with root still
        // null. A caller that must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(source);
        root = engine::Instantiate(*source, &canvas->GetTransform());
        ASSERT_TRUE(root);
        // One frame lets the new components start before the test looks at them.
        StepFrames(1);
    }

    engine::SceneObject& Find(const std::string& path) { return root->GetTransform().Find(path)->Object(); }
    bool AudioOffShown() { return Find("AudioBtn/Off").ActiveSelf(); }
    bool VibratorOffShown() { return Find("VibratorBtn/Off").ActiveSelf(); }
    // The fallback of -100 is a value that neither switch writes, so "nothing stored" can be told
    // apart from a stored 0.
    static int Stored(const char* key) { return engine::Prefs::GetInt(key, -100); }

    // Writes a single opaque white pixel under the given key. The sprites folder must already
    // exist. All files written this way look alike, so tests have to tell sprites apart by object
    // and not by colour.
    void WriteSprite(const char* key) {
        const std::uint8_t rgba[] = {255, 255, 255, 255};
        std::string error;
        ASSERT_TRUE(engine::WritePng(
            App().GetPlatform().AssetsFolder() / "sprites" / (std::string(key) + ".png"), 1, 1, rgba, error))
            << error;
    }

    // The device is declared before its scope because members are destroyed in reverse order: the
    // scope ends first and never refers to a device that is gone.
    engine::RecordingHaptics device;
    engine::HapticsDevice::Scope deviceScope{device};
    engine::EventSystem::Scope eventScope{events};
    engine::Canvas* canvas = nullptr;
    engine::SceneObject* root = nullptr;
};

TEST_F(Switches, OnFirstLaunchBothAreOnAndTheSoundSwitchStoresZeroThenOne) {
    MakeSwitches();
    EXPECT_FALSE(AudioOffShown());
    EXPECT_FALSE(VibratorOffShown());

    Tap(kAudioAt);
    EXPECT_FALSE(VellFramework::AudioManager::VInstance()->soundIsOn());
    EXPECT_EQ(Stored("soundIsOn"), 0);
    EXPECT_TRUE(AudioOffShown());

    Tap(kAudioAt);
    EXPECT_EQ(Stored("soundIsOn"), 1);
    EXPECT_FALSE(AudioOffShown());
    EXPECT_FALSE(VibratorOffShown()) << "the sound switch leaves vibration alone";
}

TEST_F(Switches, StoredOffStatesShowTheirMarkers) {
    // Both values are stored before the switches are built; this checks the state they read at the
    // start, with no tap involved.
    engine::Prefs::SetInt("soundIsOn", 0);
    engine::Prefs::SetInt("VibratorEnable", 0);
    MakeSwitches();
    EXPECT_TRUE(AudioOffShown());
    EXPECT_TRUE(VibratorOffShown());
}

TEST_F(Switches, TheVibrationSwitchFollowsEveryChangeAndOnlyTurningItOnIsFelt) {
    MakeSwitches();
    Tap(kVibratorAt);
    EXPECT_EQ(Stored("VibratorEnable"), 0);
    EXPECT_TRUE(VibratorOffShown());
    // Turning vibration off must play nothing. The second tap, which turns it on, adds exactly one
    // Selection pulse.
    EXPECT_EQ(device.OneShotLevels(), Levels{});

    Tap(kVibratorAt);
    EXPECT_EQ(Stored("VibratorEnable"), 1);
    EXPECT_FALSE(VibratorOffShown());
    EXPECT_EQ(device.OneShotLevels(), Levels{HapticLevel::Selection});

    // No frame is stepped between the change and the check, so the marker has to be updated by a
    // notification and not by polling.
    VibratorManager::Switch();
    EXPECT_TRUE(VibratorOffShown()) << "a change made elsewhere shows at once";
    // This turns vibration back on, so the stored value is 1 again and the last Switch below must
    // bring it to 0.
    VibratorManager::Switch();

    // A destroyed switch no longer hears changes.
    engine::Destroy(Find("VibratorBtn"));
    // The frame lets the destruction finish before the next change is announced. That change must
    // still be stored, and must not reach the removed button.
    StepFrames(1);
    VibratorManager::Switch();
    EXPECT_EQ(Stored("VibratorEnable"), 0);
}

TEST_F(Switches, TheSpriteFormShowsTheStateWithTheButtonsPicture) {
    std::filesystem::create_directories(App().GetPlatform().AssetsFolder() / "sprites");
    WriteSprite("VibratorOn");
    WriteSprite("VibratorOff");
    WriteContent("templates/SpriteSwitch.json", R"({"name": "SpriteSwitch",
        "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "children": [
            {"name": "VibratorBtn", "rectTransform": {"anchoredPosition": [200, 0]},
             "components": [{"type": "Image"}, {"type": "Button"},
                            {"type": "VibratorSpriteBtnUI", "vibratorOnSprite": {"asset": "VibratorOn"},
                             "vibratorOffSprite": {"asset": "VibratorOff"}}],
             "children": [{"name": "Off", "rectTransform": {},
                           "components": [{"type": "Image", "raycastTarget": false}]}]}]})");
    // Starting from off makes the first tap a change to on, so the picture has to go from the off
    // sprite to the on sprite.
    engine::Prefs::SetInt("VibratorEnable", 0);
    ASSERT_NO_FATAL_FAILURE(MakeSwitches("SpriteSwitch"));
    auto* resources = VellFramework::ResManager::VInstance();
    const auto on = resources->Load<engine::Sprite>("VibratorOn");
    const auto off = resources->Load<engine::Sprite>("VibratorOff");
    ASSERT_TRUE(on && off);
    // Held by reference, so the later checks read the sprite the image has at that moment.
    const auto& picture = *Find("VibratorBtn").GetComponent<engine::Image>();
    EXPECT_EQ(picture.sprite, off) << "the stored state shows at once";

    Tap(kVibratorAt);
    EXPECT_EQ(picture.sprite, on);
    // Vibration is on here, yet the marker is still active as the template left it. The plain form
    // would have hidden it.
    EXPECT_TRUE(VibratorOffShown()) << "this form leaves the first child alone";
    EXPECT_EQ(device.OneShotLevels(), Levels{HapticLevel::Selection});
    VibratorManager::Switch();
    EXPECT_EQ(picture.sprite, off) << "a change made elsewhere shows at once";
}

TEST_F(Switches, OnATabletTheVibrationSwitchIsHiddenAndTheSoundSwitchStillWorks) {
    // The model is set before the switches are built, because the vibration switch is already
    // hidden when MakeSwitches returns.
    App().GetPlatform().SetDeviceModel("iPad7,5");
    MakeSwitches();
    EXPECT_FALSE(Find("VibratorBtn").ActiveSelf());

    Tap(kVibratorAt);
    // The tap lands where the hidden button would be. Still reading the fallback shows that
    // nothing was written, not even a 0.
    EXPECT_EQ(Stored("VibratorEnable"), -100);
    EXPECT_EQ(device.OneShotLevels(), Levels{});

    Tap(kAudioAt);
    EXPECT_EQ(Stored("soundIsOn"), 0);
    EXPECT_TRUE(AudioOffShown());
}

}  // namespace
