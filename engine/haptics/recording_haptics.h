/*
 * Copies each haptics request into one vector of variants, so the order between different kinds of
 * request is kept as well.
 */
#pragma once

#include <variant>
#include <vector>

#include "engine/haptics/haptics_device.h"

namespace engine {

// Keeps every request in order, for tests.
class RecordingHaptics final : public HapticsDevice {
public:
    using Call = std::variant<OneShotHaptic, ContinuousHaptic, ContinuousHapticStop>;

    void PlayOneShot(const OneShotHaptic& request) override { calls_.emplace_back(request); }
    void StartContinuous(const ContinuousHaptic& request) override { calls_.emplace_back(request); }
    void StopContinuous(const ContinuousHapticStop& request) override { calls_.emplace_back(request); }

    // This is the live list, not a snapshot: later requests show up in it and may invalidate
    // iterators, and Clear empties it.
    const std::vector<Call>& Calls() const { return calls_; }
    // The levels of the one-shot requests, in order.
    std::vector<HapticLevel> OneShotLevels() const {
        std::vector<HapticLevel> levels;
        for (const Call& call : calls_) {
            // get_if yields null for the other kinds, so the fallback level of a continuous
            // request is not listed.
            if (const auto* oneShot = std::get_if<OneShotHaptic>(&call)) {
                levels.push_back(oneShot->level);
            }
        }
        return levels;
    }
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace engine
