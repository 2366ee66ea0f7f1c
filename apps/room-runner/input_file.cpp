/*
 * Turns a JSON array of input events into a ScriptedInput, or into a message saying what is wrong.
 * LoadInputFile checks the kind and size of the file and reads it within a bound, ParseInputEvents
 * parses the text, and AddEvent checks one entry and adds its events to the script. The first
 * problem ends the work and the partly filled script is dropped, so a caller gets a whole script
 * or none.
 */
#include "apps/room-runner/input_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/input/key.h"

namespace room_runner {
namespace {

using nlohmann::json;

constexpr const char* kTypes =
    R"("down", "move", "up", "key", "keydown", "keyup", "touch", "touchmove", "touchup")";

// A whole number in [least, most] under `name`, its default when absent, or none when it is not one.
std::optional<int> WholeNumber(const json& entry, const char* name, int least, int most, int absent) {
    // `absent` is returned without a range check, so a caller can pass a value outside the range
    // to tell a missing field from a given one.
    const auto field = entry.find(name);
    if (field == entry.end()) {
        return absent;
    }
    // Compared as long long before it is narrowed to int, so that a large number is refused
    // instead of being cut down to one in range. A number such as 2.0 is no integer here.
    if (!field->is_number_integer() || field->get<long long>() < least || field->get<long long>() > most) {
        return std::nullopt;
    }
    return field->get<int>();
}

// Positions beyond a float's range would be infinite, and a recording could not write them back (a value
// that is not a number at all is refused as such later).
constexpr const char* kLargestPosition = "3.4e38";

// Compared as a double, where 1e39 is still finite and can be seen to be too large; as a float it
// would no longer be.
bool FitsAFloat(const json& value) {
    return !value.is_number() || std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// One event, or the reason it is not one.
std::optional<std::string> AddEvent(const json& entry, engine::ScriptedInput& script) {
    if (!entry.is_object()) {
        return "expected an object";
    }
    const auto frameField = entry.find("frame");
    // The upper bound keeps the number within an int, also after the 1 that "key" adds for its
    // release.
    if (frameField == entry.end() || !frameField->is_number_integer() || frameField->get<long long>() < 1 ||
        frameField->get<long long>() > 100'000'000) {
        return "\"frame\" must be a whole number from 1";
    }
    const int frame = frameField->get<int>();
    const auto typeField = entry.find("type");
    if (typeField == entry.end() || !typeField->is_string()) {
        return std::string("\"type\" must be one of ") + kTypes;
    }
    const std::string type = typeField->get<std::string>();
    // Refuses keys the event type does not use, so that a misspelt name is reported instead of
    // silently ignored.
    const auto allowOnly =
        [&entry](std::initializer_list<std::string_view> keys) -> std::optional<std::string> {
        for (const auto& [key, value] : entry.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                return "unknown key \"" + key + "\"";
            }
        }
        return std::nullopt;
    };
    const auto position = [&entry]() -> std::optional<engine::Vector2> {
        const auto x = entry.find("x");
        const auto y = entry.find("y");
        if (x == entry.end() || y == entry.end() || !x->is_number() || !y->is_number()) {
            return std::nullopt;
        }
        return engine::Vector2(x->get<float>(), y->get<float>());
    };
    // Tells a position given in part or with a wrong type from none at all, which matters for
    // "up".
    const bool hasPosition = entry.contains("x") || entry.contains("y");
    const std::string needsPosition = "\"" + type + "\" needs numbers \"x\" and \"y\"";
    // Checked ahead of the branches by type, so `position` converts only numbers that fit a float.
    for (const char* axis : {"x", "y"}) {
        if (const auto field = entry.find(axis); field != entry.end() && !FitsAFloat(*field)) {
            return "\"" + std::string(axis) + "\" lies beyond " + kLargestPosition + " pixels";
        }
    }

    if (type == "key" || type == "keydown" || type == "keyup") {
        if (auto problem = allowOnly({"frame", "type", "key"})) {
            return problem;
        }
        const auto keyField = entry.find("key");
        // A missing key, one that is not a string and an unknown name all end in the same message.
        const auto key = keyField != entry.end() && keyField->is_string()
                             ? engine::KeyFromName(keyField->get<std::string>())
                             : std::nullopt;
        if (!key) {
            return "\"key\" must name a key, e.g. \"C\", \"Up\", \"Space\"";
        }
        // "key" passes both tests: in frame 10 it adds a press for 10 and a release for 11.
        // "keydown" passes only the first test and "keyup" only the second, each in its own frame.
        if (type != "keyup") {
            script.Add(frame, engine::InputEvent::KeyDown(*key));
        }
        if (type != "keydown") {
            script.Add(type == "key" ? frame + 1 : frame, engine::InputEvent::KeyUp(*key));
        }
        return std::nullopt;
    }
    if (type == "touch" || type == "touchmove" || type == "touchup") {
        if (auto problem = type == "touchup" ? allowOnly({"frame", "type", "finger"})
                                             : allowOnly({"frame", "type", "finger", "x", "y"})) {
            return problem;
        }
        // The default of -1 lies outside the range, so a missing finger is refused like a bad one.
        // Unlike a button, a finger has no default.
        const std::optional<int> finger = WholeNumber(entry, "finger", 0, 1'000'000, -1);
        if (!finger || *finger < 0) {
            return "\"" + type + "\" needs \"finger\", a whole number from 0";
        }
        if (type == "touchup") {
            script.Add(frame, engine::InputEvent::TouchUp(*finger));
            return std::nullopt;
        }
        const std::optional<engine::Vector2> at = position();
        if (!at) {
            return needsPosition;
        }
        script.Add(frame, type == "touch" ? engine::InputEvent::TouchDown(*finger, *at)
                                          : engine::InputEvent::TouchMove(*finger, *at));
        return std::nullopt;
    }
    if (type != "down" && type != "move" && type != "up") {
        return std::string("\"type\" must be one of ") + kTypes + ", not \"" + type + "\"";
    }
    if (auto problem = type == "move" ? allowOnly({"frame", "type", "x", "y"})
                                      : allowOnly({"frame", "type", "x", "y", "button"})) {
        return problem;
    }
    // For "move" this gives 0, since a "button" key has been refused above.
    const std::optional<int> button = WholeNumber(entry, "button", 0, 2, 0);
    if (!button) {
        return "\"button\" must be 0, 1 or 2";
    }
    const std::optional<engine::Vector2> at = position();
    // "up" may leave out both coordinates, but one alone is an error, as is a coordinate that is
    // not a number.
    if (!at && (type != "up" || hasPosition)) {
        return needsPosition;
    }
    if (type == "down") {
        script.Add(frame, engine::InputEvent::PointerDown(*button, *at));
    } else if (type == "move") {
        script.Add(frame, engine::InputEvent::PointerMove(*at));
    } else {
        // Passes the optional itself, so a release without a position stays one.
        script.Add(frame, engine::InputEvent::PointerUp(*button, at));
    }
    return std::nullopt;
}

std::string TooLarge(const std::filesystem::path& path) {
    return path.string() + ": larger than the " + std::to_string(kMaxInputFileBytes / (1024 * 1024)) +
           " MiB an input file may have";
}

}  // namespace

InputFileResult ParseInputEvents(std::string_view text, std::string_view sourceName) {
    const std::string prefix = std::string(sourceName) + ": ";
    // The last argument turns exceptions off: bad text gives a discarded value, tested next.
    const json events = json::parse(text, nullptr, false);
    if (events.is_discarded()) {
        return prefix + "not valid JSON";
    }
    if (!events.is_array()) {
        return prefix + "expected a JSON array of input events";
    }
    auto script = std::make_unique<engine::ScriptedInput>();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (auto problem = AddEvent(events[i], *script)) {
            // The index counts from 0, so the second entry of the array is reported as event 1.
            return prefix + "event " + std::to_string(i) + ": " + *problem;
        }
    }
    return script;
}

InputFileResult LoadInputFile(const std::filesystem::path& path) {
    // Checked before opening: opening a pipe would wait for a writer, and a device never ends.
    std::error_code failed;
    // Follows symbolic links, so a link to a regular file is accepted.
    const std::filesystem::file_status status = std::filesystem::status(path, failed);
    if (failed || !std::filesystem::exists(status)) {
        return path.string() + ": cannot be read";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return path.string() + ": not a regular file";
    }
    // When the size cannot be had, `failed` is set and the test after opening reports the file as
    // unreadable.
    const std::uintmax_t size = std::filesystem::file_size(path, failed);
    if (!failed && size > kMaxInputFileBytes) {
        return TooLarge(path);
    }
    std::ifstream file(path, std::ios::binary);
    if (failed || !file) {
        return path.string() + ": cannot be read";
    }
    // Read with the same bound, in case the file grows while it is read.
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    // The last read usually comes up short and fails, yet its bytes count. A file of 100,000 bytes
    // gives 65,536, then 34,464 from a failed read, then 0, which ends the loop.
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        // Exactly 16 MiB still passes. Tested per chunk, so the text outgrows the bound by one
        // chunk at most.
        if (text.size() > kMaxInputFileBytes) {
            return TooLarge(path);
        }
    }
    // Reaching the end sets only the eof and fail bits; the bad bit means that reading itself
    // broke off.
    if (file.bad()) {
        return path.string() + ": cannot be read";
    }
    return ParseInputEvents(text, path.string());
}

}  // namespace room_runner
