#pragma once

#include <optional>

#include "engine/haptics/haptic_level.h"
#include "src/core/delegate.h"
#include "src/core/delegate_list.h"

namespace engine {
class Behaviour;
}

// The game's one entry for haptic feedback and the keeper of the saved vibration switch. Everything is
// class-wide: callers use the class, never an instance. Requests go to the current haptics device; with
// none installed they are skipped.
class VibratorManager {
public:
    using SwitchHandler = VellFramework::Delegate<void(bool)>;

    VibratorManager() = delete;

    // Plays `level` while the switch is on. Never throws: a failure is logged as "Error:" + message.
    static void Trigger(engine::HapticLevel level);
    // Trigger, at most once per `interval` seconds of game time; one stamp serves every level and caller.
    static void UpdateTrigger(engine::HapticLevel level = engine::HapticLevel::Selection,
                              float interval = 0.05f);
    // Ignores the switch and lets device failures through.
    static void StartContinuousVibration(float intensity, float sharpness, float duration,
                                         engine::HapticLevel fallbackOldiOS = engine::HapticLevel::None,
                                         engine::Behaviour* mono = nullptr);
    static void StopContinuousVibration();
    // Tablets and music players have no vibration motor.
    static bool IsiPadOriPod();

    // Flips the switch, saves it and tells every bound handler.
    static void Switch();
    // Adds a handler for every later change and calls it at once with the current state.
    static void BindEvent(SwitchHandler actionEvent);
    // Removes the last binding equal to `actionEvent`, so that an owner can leave before the run ends.
    static bool UnbindEvent(const SwitchHandler& actionEvent);

private:
    // Loaded from the store on the first read of a run.
    static bool VibratorEnable();
    static void SetVibratorEnable(bool value);
    // Lets test fixtures start a new run (MonoSingletonRegistry::ResetAll) from the defaults below.
    static void RememberForReset();

    // Held in an optional so that a reset can put a fresh list in place.
    static inline std::optional<VellFramework::DelegateList<void(bool)>> _onSwitch{std::in_place};
    static inline bool _vibratorEnable = false;
    static inline bool _isGotEnableState = false;
    static inline float _lastTriggerTime = 0;  // game time of the last UpdateTrigger that fired
};
