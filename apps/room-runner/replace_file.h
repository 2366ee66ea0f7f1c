#pragma once

#include <filesystem>
#include <string_view>

namespace room_runner {

// Writes `text` beside `file` and then puts it in the file's place, so that a failed write leaves what
// was there before. False when either step fails.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text);

}  // namespace room_runner
