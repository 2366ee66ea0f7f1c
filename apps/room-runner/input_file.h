#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/input/scripted_input.h"

namespace room_runner {

// Input events read from a JSON array:
//   {"frame": F, "type": "down" | "move" | "up", "x": X, "y": Y}   (x and y optional for "up")
//   {"frame": F, "type": "key", "key": "C"}                        (down in F, up in F + 1)
// Frames count from 1; positions are screen pixels with the origin at the bottom left. The error names
// the file, the event's index and what is wrong with it.
using InputFileResult = std::variant<std::unique_ptr<engine::ScriptedInput>, std::string>;

// Larger files, and anything but a regular file (a pipe, a device such as /dev/zero), are refused.
inline constexpr std::uintmax_t kMaxInputFileBytes = 16 * 1024 * 1024;

InputFileResult ParseInputEvents(std::string_view json, std::string_view sourceName);
InputFileResult LoadInputFile(const std::filesystem::path& path);

}  // namespace room_runner
