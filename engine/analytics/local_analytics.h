#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/analytics/analytics_sdk.h"

namespace engine {

// Reports to a file instead of a service: one JSON object per call, appended to `analytics.jsonl`,
//   {"call":"initialize","time":"2026-12-23T12:00:00Z"}
//   {"call":"set_custom_dimension_01","time":"2026-12-23T12:00:00Z","value":"new_user_tag"}
// A file that cannot be written is reported once; the game carries on without it.
class LocalAnalytics final : public AnalyticsSdk {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit LocalAnalytics(const std::filesystem::path& folder);

    void Initialize() override;
    void SetCustomDimension01(std::string_view value) override;

private:
    void Append(std::string_view call, std::optional<std::string_view> value);

    std::filesystem::path file_;
    bool warned_ = false;
};

}  // namespace engine
