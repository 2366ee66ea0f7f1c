#pragma once

#include "engine/haptics/haptic_level.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {

// Controller number that means "the default controller".
inline constexpr int kDefaultHapticController = -1;

// A one-shot pattern and how to play it.
struct OneShotHaptic {
    HapticLevel level = HapticLevel::None;
    // Play a plain vibration where the device has no patterns.
    bool fallbackToVibration = false;
    // Also rumble a game controller.
    bool alsoRumble = false;
    // The behaviour a device may run timed work on; none: the device times it itself.
    Ref<Behaviour> host{};
    int controllerId = kDefaultHapticController;

    friend bool operator==(const OneShotHaptic&, const OneShotHaptic&) = default;
};

// A pattern of steady strength for a while. Strengths are 0..1.
struct ContinuousHaptic {
    float intensity = 0;
    float sharpness = 0;
    float duration = 0;  // seconds
    // What devices without continuous patterns play instead.
    HapticLevel fallbackLevel = HapticLevel::None;
    // The behaviour the device runs the timed pattern on.
    Ref<Behaviour> host{};
    bool alsoRumble = false;
    int controllerId = kDefaultHapticController;
    // Time the pattern on a thread of its own rather than on the main loop.
    bool threaded = false;
    // Scale the strengths to the device's full range.
    bool fullIntensity = true;

    friend bool operator==(const ContinuousHaptic&, const ContinuousHaptic&) = default;
};

// Ends the continuous pattern that is playing.
struct ContinuousHapticStop {
    bool alsoRumble = false;

    friend bool operator==(const ContinuousHapticStop&, const ContinuousHapticStop&) = default;
};

}  // namespace engine
