#pragma once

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
    class Scope {
    public:
        explicit Scope(HapticsDevice& device) : previous_(current_) { current_ = &device; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HapticsDevice* previous_;
    };

private:
    static inline HapticsDevice* current_ = nullptr;
};

}  // namespace engine
