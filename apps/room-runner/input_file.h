#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/input/scripted_input.h"

namespace room_runner {

// Input events read from a JSON array:
//   {"frame": F, "type": "down" | "move" | "up", "x": X, "y": Y}   (x and y optional for "up";
//                                                                   "button": 0, 1 or 2 on down and up)
//   {"frame": F, "type": "key", "key": "C"}                        (down in F, up in F + 1)
//   {"frame": F, "type": "keydown" | "keyup", "key": "C"}
//   {"frame": F, "type": "touch" | "touchmove", "finger": N, "x": X, "y": Y}
//   {"frame": F, "type": "touchup", "finger": N}
// Frames count from 1; positions are screen pixels with the origin at the bottom left. A recording
// (--record) holds that array as "events" of an object that also gives the screen and the seed it was
// played with: {"screen": {"width": W, "height": H}, "seed": S, "events": [...]}; one cut short (its end
// missing, as a killed session leaves it) is read up to its last whole event. The error names the file,
// the event's index and what is wrong with it.
struct InputScript {
    std::unique_ptr<engine::ScriptedInput> events;
    std::optional<std::pair<int, int>> screen;  // of a recording: width and height in pixels
    std::optional<std::uint64_t> seed;          // of a recording
    std::string note;                           // for a recording cut short: what of it is replayed
};
using InputFileResult = std::variant<InputScript, std::string>;

// Larger files, and anything but a regular file (a pipe, a device such as /dev/zero), are refused.
inline constexpr std::uintmax_t kMaxInputFileBytes = 16 * 1024 * 1024;

InputFileResult ParseInputEvents(std::string_view json, std::string_view sourceName);
InputFileResult LoadInputFile(const std::filesystem::path& path);

}  // namespace room_runner
