#pragma once

#include "engine/common/current_scope.h"
#include "engine/haptics/haptic_request.h"

namespace engine {

// What the game asks of the device's vibration motor. A device reports a failure by throwing a
// std::exception; callers decide whether gameplay sees it.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;

    virtual void PlayOneShot(const OneShotHaptic& request) = 0;
    virtual void StartContinuous(const ContinuousHaptic& request) = 0;
    virtual void StopContinuous(const ContinuousHapticStop& request) = 0;

    // The device the game plays on; null when none is installed, and then haptics are skipped.
    static HapticsDevice* Current() { return current_; }
    static void SetCurrent(HapticsDevice* device) { current_ = device; }

    // Installs a device as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<HapticsDevice>;

private:
    static inline HapticsDevice* current_ = nullptr;
};

}  // namespace engine
