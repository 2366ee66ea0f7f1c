/*
 * Checks VibratorManager's static calls against a recording haptics device: which haptics reach
 * it, when the stored switch holds them back, and how handlers learn of changes. The manager reads
 * the switch once per run, so a test that prepares a stored value must do so before the first call
 * or start a new run. UpdateTrigger limits its firing by game time through one stamp shared by all
 * levels, which is why those tests count frames. Continuous patterns follow other rules: they
 * ignore the switch and let device errors through.
 */
#include "src/feedback/vibrator_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/haptics/recording_haptics.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "src/core/mono_singleton.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::HapticLevel;
using Levels = std::vector<HapticLevel>;

// Throws from each device call, which shows where the manager catches an error and where it passes
// it on. The message text is what the log check looks for.
class FailingHaptics final : public engine::HapticsDevice {
public:
    void PlayOneShot(const engine::OneShotHaptic&) override { throw std::runtime_error("motor jammed"); }
    void StartContinuous(const engine::ContinuousHaptic&) override {
        throw std::runtime_error("motor jammed");
    }
    void StopContinuous(const engine::ContinuousHapticStop&) override {
        throw std::runtime_error("motor jammed");
    }
};

class Vibrator : public test_support::AppFixture {
protected:
    void SetUp() override { NewRun(); }

    // What a new launch on the same data sees: the switch is read from the store again.
    static void NewRun() { VellFramework::MonoSingletonRegistry::ResetAll(); }

    // Read through a store opened afresh on the app's data folder.
    static int Stored() {
        // The default of -100 stands for a missing key, distinct from the saved 0 and 1.
        return engine::PreferenceStore::Open(engine::Platform::Current()->DataFolder())
            ->GetInt("VibratorEnable", -100);
    }

    // A handler that writes "tag:on" or "tag:off".
    VibratorManager::SwitchHandler Listener(std::string tag) {
        // The handler keeps a pointer to the fixture, so it may be called only while the test
        // object lives.
        return [this, tag](bool on) { heard.push_back(tag + (on ? ":on" : ":off")); };
    }

    // Must be declared before the scope, which refers to it and has to end first.
    engine::RecordingHaptics device;
    engine::HapticsDevice::Scope deviceScope{device};
    std::vector<std::string> heard;
};

TEST_F(Vibrator, OnlyAStoredOneTurnsVibrationOnAndTheStoreIsReadOncePerRun) {
    const struct {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) {
            engine::Prefs::SetInt("VibratorEnable", *c.stored);
        } else {
            engine::Prefs::DeleteKey("VibratorEnable");
        }
        // The value is stored before the run is reset, so the first trigger below reads it.
        NewRun();
        device.Clear();
        VibratorManager::Trigger(HapticLevel::SoftImpact);
        // Stores the opposite of the expected state in mid-run. The second trigger must still act
        // on the value read first, giving two haptics when on and none when off.
        engine::Prefs::SetInt("VibratorEnable", c.on ? 0 : 1);
        VibratorManager::Trigger(HapticLevel::SoftImpact);
        EXPECT_EQ(device.OneShotLevels(), c.on ? Levels(2, HapticLevel::SoftImpact) : Levels{});
    }
}

TEST_F(Vibrator, SwitchSavesTheFlippedStateAndTellsEveryHandlerInOrder) {
    // The settings button: flip, then a selection haptic, which only the click that turns it on plays.
    const auto click = [] {
        VibratorManager::Switch();
        VibratorManager::Trigger(HapticLevel::Selection);
    };
    VibratorManager::BindEvent(Listener("a"));
    VibratorManager::BindEvent(Listener("b"));
    // Each handler was told the current state as it was bound, before any switch took place.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:on", "b:on"}));

    click();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(device.OneShotLevels(), Levels{});
    click();
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(device.OneShotLevels(), Levels{HapticLevel::Selection});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:on", "b:on", "a:off", "b:off", "a:on", "b:on"}));

    VibratorManager::Switch();
    NewRun();
    VibratorManager::Trigger(HapticLevel::Success);
    // The device was not cleared, so the single Selection is from the earlier click and the
    // Success trigger added nothing.
    EXPECT_EQ(device.OneShotLevels(), Levels{HapticLevel::Selection}) << "off is kept across launches";
}

TEST_F(Vibrator, BindingCallsOnlyTheNewHandlerAtOnce) {
    engine::Prefs::SetInt("VibratorEnable", 0);
    VibratorManager::BindEvent(Listener("a"));
    VibratorManager::BindEvent(Listener("b"));
    // An empty handler is accepted and must not be called; calling an empty std::function-like
    // object here would break the test.
    VibratorManager::BindEvent({});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:off", "b:off"}));
}

// Supplies a handler made of an object and a method, which can be built a second time and still be
// matched when unbinding.
struct SwitchOwner {
    int calls = 0;
    void OnSwitch(bool) { ++calls; }
};

TEST_F(Vibrator, AnUnboundHandlerHearsNoMoreChanges) {
    SwitchOwner owner;
    VibratorManager::BindEvent({&owner, &SwitchOwner::OnSwitch});
    VibratorManager::BindEvent(Listener("kept"));
    // The argument is a new handler, not the one that was bound, so a match rests on the same
    // object and method. The repeated call finds nothing left and returns false.
    EXPECT_TRUE(VibratorManager::UnbindEvent({&owner, &SwitchOwner::OnSwitch}));
    EXPECT_FALSE(VibratorManager::UnbindEvent({&owner, &SwitchOwner::OnSwitch}));
    VibratorManager::Switch();
    // The one call comes from binding; the later switch must not add another.
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept:on", "kept:off"}));
}

TEST_F(Vibrator, TriggerPlaysItsLevelWithoutFallbackRumbleOrHost) {
    const HapticLevel levels[] = {HapticLevel::Selection,   HapticLevel::Success,
                                  HapticLevel::Warning,     HapticLevel::Failure,
                                  HapticLevel::LightImpact, HapticLevel::MediumImpact,
                                  HapticLevel::HeavyImpact, HapticLevel::RigidImpact,
                                  HapticLevel::SoftImpact,  HapticLevel::None};
    std::vector<engine::RecordingHaptics::Call> expected;
    for (const HapticLevel level : levels) {
        VibratorManager::Trigger(level);
        // HapticLevel::None is expected on the device too: the manager forwards it like the other
        // levels and does not filter it out.
        expected.emplace_back(engine::OneShotHaptic{.level = level,
                                                    .fallbackToVibration = false,
                                                    .alsoRumble = false,
                                                    .host = nullptr,
                                                    .controllerId = -1});
    }
    EXPECT_EQ(device.Calls(), expected);

    engine::HapticsDevice::SetCurrent(nullptr);
    VibratorManager::Trigger(HapticLevel::Success);  // no device: skipped
    VibratorManager::StartContinuousVibration(1, 1, 1);
    VibratorManager::StopContinuousVibration();
    // The recorder is put back before counting; an unchanged count shows that the three calls made
    // without a device left no trace.
    engine::HapticsDevice::SetCurrent(&device);
    EXPECT_EQ(device.Calls().size(), expected.size());
}

TEST_F(Vibrator, ContinuousPatternsPassTheirValuesThroughAndIgnoreTheSwitch) {
    // Off is stored before the manager is first used in this run, so the patterns below are
    // recorded although vibration is off.
    engine::Prefs::SetInt("VibratorEnable", 0);
    engine::Behaviour& host = Scene().CreateObject("Host").AddComponent<engine::Behaviour>();
    VibratorManager::StartContinuousVibration(0.5f, 0.25f, 2, HapticLevel::HeavyImpact, &host);
    // Given without a level or host, so the expected entry for it leaves those fields at the
    // struct's own defaults.
    VibratorManager::StartContinuousVibration(1, 0, 0.1f);
    VibratorManager::StopContinuousVibration();

    const std::vector<engine::RecordingHaptics::Call> expected = {
        engine::ContinuousHaptic{.intensity = 0.5f,
                                 .sharpness = 0.25f,
                                 .duration = 2,
                                 .fallbackLevel = HapticLevel::HeavyImpact,
                                 .host = &host,
                                 .alsoRumble = false,
                                 .controllerId = -1,
                                 .threaded = false,
                                 .fullIntensity = true},
        engine::ContinuousHaptic{.intensity = 1, .sharpness = 0, .duration = 0.1f},
        engine::ContinuousHapticStop{.alsoRumble = false},
    };
    EXPECT_EQ(device.Calls(), expected);
}

TEST_F(Vibrator, AFailedTriggerIsLoggedAndStillMovesTheSharedStamp) {
    {
        FailingHaptics failing;
        // Replaces the recorder for this block only; after the closing brace, calls reach the
        // fixture's device again.
        const engine::HapticsDevice::Scope failingScope(failing);
        const engine::LogCapture log;
        EXPECT_NO_THROW(VibratorManager::Trigger(HapticLevel::Failure));
        StepFrames(36);  // 0.6 s
        // At 0.6 s the 0.5 s interval since the stamp's start at 0 has passed, so this one fires,
        // fails and still moves the stamp to 0.6 s.
        EXPECT_NO_THROW(VibratorManager::UpdateTrigger(HapticLevel::Success, 0.5f));
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Error:motor jammed"), 2);
        EXPECT_EQ(log.Lines().size(), 2u);

        // Unlike the triggers, these calls do not catch the device's exception, so a caller has to
        // expect it.
        EXPECT_THROW(VibratorManager::StartContinuousVibration(1, 1, 1), std::runtime_error);
        EXPECT_THROW(VibratorManager::StopContinuousVibration(), std::runtime_error);
    }
    StepFrames(12);  // 0.8 s
    // Only 0.2 s have passed since the failed firing, so nothing plays. Had the failure left the
    // stamp at 0, 0.8 s would have been enough to fire.
    VibratorManager::UpdateTrigger(HapticLevel::Success, 0.5f);
    EXPECT_EQ(device.OneShotLevels(), Levels{});
    StepFrames(18);  // 1.1 s
    VibratorManager::UpdateTrigger(HapticLevel::Success, 0.5f);
    EXPECT_EQ(device.OneShotLevels(), Levels{HapticLevel::Success});
}

TEST_F(Vibrator, UpdateTriggerFiresOncePerIntervalWithOneStampForAllLevels) {
    // Game time in frames of 1/60 s: 0.2, 0.6, 0.9 and 1.1 s.
    StepFrames(12);
    VibratorManager::UpdateTrigger(HapticLevel::LightImpact, 0.5f);  // the stamp starts at 0
    StepFrames(24);
    // 0.6 s after the initial 0, so it fires and sets the stamp to 0.6 s. The HeavyImpact request
    // at 0.9 s is only 0.3 s later and is dropped, although its level differs.
    VibratorManager::UpdateTrigger(HapticLevel::MediumImpact, 0.5f);
    StepFrames(18);
    VibratorManager::UpdateTrigger(HapticLevel::HeavyImpact, 0.5f);
    VibratorManager::Trigger(HapticLevel::Success);  // neither reads nor moves the stamp
    StepFrames(12);
    // Reaching the interval exactly counts as enough, so the comparison must include equality: 1.1
    // - 0.6 = 0.5.
    VibratorManager::UpdateTrigger(HapticLevel::RigidImpact, 0.5f);  // exactly 0.5 s later
    EXPECT_EQ(device.OneShotLevels(),
              (Levels{HapticLevel::MediumImpact, HapticLevel::Success, HapticLevel::RigidImpact}));

    device.Clear();
    // With an interval of 0 no time has to pass, so three calls within one frame fire three times.
    for (int i = 0; i < 3; ++i) {
        VibratorManager::UpdateTrigger(HapticLevel::Selection, 0);
    }
    EXPECT_EQ(device.OneShotLevels(), Levels(3, HapticLevel::Selection));

    // A firing while vibration is off plays nothing but still moves the stamp.
    device.Clear();
    VibratorManager::Switch();
    StepFrames(36);
    // At 1.7 s, 0.6 s after the stamp of 1.1 s, this fires silently and moves the stamp. The next
    // request comes at 1.8 s, only 0.1 s later; with the old stamp it would have been 0.7 s and
    // would have played.
    VibratorManager::UpdateTrigger(HapticLevel::Selection, 0.5f);
    VibratorManager::Switch();
    StepFrames(6);
    VibratorManager::UpdateTrigger(HapticLevel::Selection, 0.5f);
    EXPECT_EQ(device.OneShotLevels(), Levels{});
}

// The match is a case-sensitive search anywhere in the name: "ipad7,5" fails on its small p, while
// "SuperPodium" passes because it contains "Pod".
TEST_F(Vibrator, TabletsAndMusicPlayersAreFoundByPadOrPodInTheModelName) {
    const struct {
        const char* model;
        bool expected;
    } cases[] = {{"iPad7,5", true},  {"iPod9,1", true},  {"iPhone12,1", false},
                 {"ipad7,5", false}, {"Desktop", false}, {"SuperPodium", true}};
    for (const auto& c : cases) {
        engine::Platform::Current()->SetDeviceModel(c.model);
        EXPECT_EQ(VibratorManager::IsiPadOriPod(), c.expected) << c.model;
    }
}

}  // namespace
