/*
 * Turns each reported call into one line of JSON, which Append stamps with the UTC time and adds
 * to the end of the file. The file is opened anew for each call, so only its path and whether a
 * failure was logged last between calls.
 */
#include "engine/analytics/local_analytics.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/common/utc_time.h"
#include "engine/log/log.h"

namespace engine {

LocalAnalytics::LocalAnalytics(const std::filesystem::path& folder) : file_(folder / kFileName) {}

void LocalAnalytics::Initialize() {
    Append("initialize", std::nullopt);
}

void LocalAnalytics::SetCustomDimension01(std::string_view value) {
    Append("set_custom_dimension_01", value);
}

void LocalAnalytics::Append(std::string_view call, std::optional<std::string_view> value) {
    nlohmann::json line = {{"call", call}, {"time", UtcNow("%Y-%m-%dT%H:%M:%SZ")}};
    if (value) {
        line["value"] = *value;
    }
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed before the check, so that a failed write shows in the stream's state as a failed
    // open does.
    out.flush();
    if (!out && !warned_) {
        warned_ = true;
        LogWarning("Analytics calls are not recorded: " + file_.string() + " cannot be written");
    }
}

}  // namespace engine
