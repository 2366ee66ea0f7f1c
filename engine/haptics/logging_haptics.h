#pragma once

#include "engine/haptics/haptics_device.h"

namespace engine {

// A device without a motor: writes each request to the log at info level,
//   "Haptics: one-shot SoftImpact"
//   "Haptics: continuous intensity 0.5, sharpness 0.25, 2 s, fallback HeavyImpact"
//   "Haptics: stop continuous"
class LoggingHaptics final : public HapticsDevice {
public:
    void PlayOneShot(const OneShotHaptic& request) override;
    void StartContinuous(const ContinuousHaptic& request) override;
    void StopContinuous(const ContinuousHapticStop& request) override;
};

}  // namespace engine
