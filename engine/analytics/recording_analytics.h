/*
 * Writes each call as text and appends it to one list, so a test can compare the whole sequence,
 * repeats included. Calls returns a reference, which also shows calls made later.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/analytics_sdk.h"

namespace engine {

// Keeps the calls in order, for tests: "Initialize", "SetCustomDimension01(new_user_tag)".
class RecordingAnalytics final : public AnalyticsSdk {
public:
    void Initialize() override { calls_.emplace_back("Initialize"); }
    void SetCustomDimension01(std::string_view value) override {
        calls_.push_back("SetCustomDimension01(" + std::string(value) + ")");
    }

    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

}  // namespace engine
