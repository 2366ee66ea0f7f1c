#pragma once

#include "engine/haptics/haptics_device.h"

namespace engine {

// The page's vibration motor through `navigator.vibrate`: one-shot levels as VibrationPattern gives
// them, a continuous pattern as one pulse of its duration (strength and sharpness cannot be set).
// Where the browser has no `vibrate` (iOS Safari), or before the player has touched the page (Chrome
// refuses until then), every request does nothing.
class WebVibrationHaptics final : public HapticsDevice {
public:
    void PlayOneShot(const OneShotHaptic& request) override;
    void StartContinuous(const ContinuousHaptic& request) override;
    void StopContinuous(const ContinuousHapticStop& request) override;
};

}  // namespace engine
