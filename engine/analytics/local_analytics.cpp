#include "engine/analytics/local_analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine {
namespace {

std::string IsoUtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[sizeof "YYYY-MM-DDTHH:MM:SSZ"];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

LocalAnalytics::LocalAnalytics(const std::filesystem::path& folder) : file_(folder / kFileName) {}

void LocalAnalytics::Initialize() {
    Append("initialize", std::nullopt);
}

void LocalAnalytics::SetCustomDimension01(std::string_view value) {
    Append("set_custom_dimension_01", value);
}

void LocalAnalytics::Append(std::string_view call, std::optional<std::string_view> value) {
    nlohmann::json line = {{"call", call}, {"time", IsoUtcNow()}};
    if (value) {
        line["value"] = *value;
    }
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out && !warned_) {
        warned_ = true;
        LogWarning("Analytics calls are not recorded: " + file_.string() + " cannot be written");
    }
}

}  // namespace engine
