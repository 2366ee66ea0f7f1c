/*
 * Turns a JSON text of input events into a script of engine input events, keyed by frame. A file
 * is first checked for kind and size and read within a bound, then parsed, and repaired if it is a
 * recording that lacks its end. Each event then passes a check of its common fields before its
 * type picks the key, touch or pointer handler, which validates the rest and adds to the script.
 * Problems travel back up as optional strings, where an empty one means success, and the first one
 * ends the parse.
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
    // The value for an absent field is returned without a range check, so a caller can pass one
    // outside the range to tell a missing field from a valid one.
    const auto field = entry.find(name);
    if (field == entry.end()) {
        return absent;
    }
    // Compared as long long before narrowing to int: 4294967297 is refused here instead of
    // wrapping to 1.
    if (!field->is_number_integer() || field->get<long long>() < least || field->get<long long>() > most) {
        return std::nullopt;
    }
    return field->get<int>();
}

// Positions beyond a float's range would be infinite, and a recording could not write them back (a value
// that is not a number at all is refused as such later).
constexpr const char* kLargestPosition = "3.4e38";

bool FitsAFloat(const json& value) {
    // Compared as a double, which still holds a value such as 1e39 that a float cannot. Values
    // that are not numbers pass here and are refused by Position.
    return !value.is_number() || std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// A key of `entry` outside `keys`, named, if there is one.
std::optional<std::string> OnlyKeys(const json& entry, std::initializer_list<std::string_view> keys) {
    // Refusing unknown keys means a misspelt optional one, such as "buton", is reported instead of
    // quietly giving the default.
    for (const auto& [key, value] : entry.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return "unknown key \"" + key + "\"";
        }
    }
    return std::nullopt;
}

// "x" and "y", when both are numbers.
std::optional<engine::Vector2> Position(const json& entry) {
    const auto x = entry.find("x");
    const auto y = entry.find("y");
    if (x == entry.end() || y == entry.end() || !x->is_number() || !y->is_number()) {
        return std::nullopt;
    }
    return engine::Vector2(x->get<float>(), y->get<float>());
}

std::string NeedsPosition(const std::string& type) {
    return "\"" + type + "\" needs numbers \"x\" and \"y\"";
}

// "key" (down in its frame, up in the next), "keydown" and "keyup".
std::optional<std::string> AddKeyEvent(const json& entry, int frame, const std::string& type,
                                       engine::ScriptedInput& script) {
    if (auto problem = OnlyKeys(entry, {"frame", "type", "key"})) {
        return problem;
    }
    const auto keyField = entry.find("key");
    const auto key = keyField != entry.end() && keyField->is_string()
                         ? engine::KeyFromName(keyField->get<std::string>())
                         : std::nullopt;
    if (!key) {
        return "\"key\" must name a key, e.g. \"C\", \"Up\", \"Space\"";
    }
    // "key" passes both tests below: in frame 7 it adds a press for 7 and a release for 8.
    // "keydown" passes only the first and "keyup" only the second.
    if (type != "keyup") {
        script.Add(frame, engine::InputEvent::KeyDown(*key));
    }
    if (type != "keydown") {
        script.Add(type == "key" ? frame + 1 : frame, engine::InputEvent::KeyUp(*key));
    }
    return std::nullopt;
}

// "touch", "touchmove" and "touchup" of one finger.
std::optional<std::string> AddTouchEvent(const json& entry, int frame, const std::string& type,
                                         engine::ScriptedInput& script) {
    if (auto problem = type == "touchup" ? OnlyKeys(entry, {"frame", "type", "finger"})
                                         : OnlyKeys(entry, {"frame", "type", "finger", "x", "y"})) {
        return problem;
    }
    // The -1 stands for a missing finger, since 0 is a valid one; the test below refuses it along
    // with values that are not whole numbers in range.
    const std::optional<int> finger = WholeNumber(entry, "finger", 0, 1'000'000, -1);
    if (!finger || *finger < 0) {
        return "\"" + type + "\" needs \"finger\", a whole number from 0";
    }
    if (type == "touchup") {
        script.Add(frame, engine::InputEvent::TouchUp(*finger));
        return std::nullopt;
    }
    const std::optional<engine::Vector2> at = Position(entry);
    if (!at) {
        return NeedsPosition(type);
    }
    script.Add(frame, type == "touch" ? engine::InputEvent::TouchDown(*finger, *at)
                                      : engine::InputEvent::TouchMove(*finger, *at));
    return std::nullopt;
}

// "down", "move" and "up" of the pointer; "up" may leave out where.
std::optional<std::string> AddPointerEvent(const json& entry, int frame, const std::string& type,
                                           engine::ScriptedInput& script) {
    if (auto problem = type == "move" ? OnlyKeys(entry, {"frame", "type", "x", "y"})
                                      : OnlyKeys(entry, {"frame", "type", "x", "y", "button"})) {
        return problem;
    }
    // A "move" with a button was already refused above, so it gets the default 0 here and does not
    // use it.
    const std::optional<int> button = WholeNumber(entry, "button", 0, 2, 0);
    if (!button) {
        return "\"button\" must be 0, 1 or 2";
    }
    const std::optional<engine::Vector2> at = Position(entry);
    // An "up" may lack both coordinates, but one with only "x", or with an "x" that is not a
    // number, is refused rather than treated as having no position. Past this test `at` is set for
    // "down" and "move", which dereference it below.
    if (!at && (type != "up" || entry.contains("x") || entry.contains("y"))) {
        return NeedsPosition(type);
    }
    if (type == "down") {
        script.Add(frame, engine::InputEvent::PointerDown(*button, *at));
    } else if (type == "move") {
        script.Add(frame, engine::InputEvent::PointerMove(*at));
    } else {
        script.Add(frame, engine::InputEvent::PointerUp(*button, at));
    }
    return std::nullopt;
}

// What every event has: an object with its frame and type, and a position, if any, that a float holds.
std::optional<std::string> CheckCommonFields(const json& entry) {
    if (!entry.is_object()) {
        return "expected an object";
    }
    const auto frame = entry.find("frame");
    // The upper bound keeps the frame within an int, with room for the frame + 1 at which a "key"
    // is released.
    if (frame == entry.end() || !frame->is_number_integer() || frame->get<long long>() < 1 ||
        frame->get<long long>() > 100'000'000) {
        return "\"frame\" must be a whole number from 1";
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        return std::string("\"type\" must be one of ") + kTypes;
    }
    for (const char* axis : {"x", "y"}) {
        if (const auto field = entry.find(axis); field != entry.end() && !FitsAFloat(*field)) {
            return "\"" + std::string(axis) + "\" lies beyond " + kLargestPosition + " pixels";
        }
    }
    return std::nullopt;
}

// One event, or the reason it is not one.
std::optional<std::string> AddEvent(const json& entry, engine::ScriptedInput& script) {
    // Must come first: the lookups below are on a const object, where [] needs the key to exist,
    // and get needs the type checked here.
    if (auto problem = CheckCommonFields(entry)) {
        return problem;
    }
    const int frame = entry["frame"].get<int>();
    const std::string type = entry["type"].get<std::string>();
    if (type == "key" || type == "keydown" || type == "keyup") {
        return AddKeyEvent(entry, frame, type, script);
    }
    if (type == "touch" || type == "touchmove" || type == "touchup") {
        return AddTouchEvent(entry, frame, type, script);
    }
    if (type == "down" || type == "move" || type == "up") {
        return AddPointerEvent(entry, frame, type, script);
    }
    return std::string("\"type\" must be one of ") + kTypes + ", not \"" + type + "\"";
}

// A recording is an object; a session cut short leaves it without its end.
bool IsRecording(std::string_view text) {
    // Only text that opens with a brace counts, so a bare event array with its end missing is not
    // repaired.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

// A recording's text up to its last whole event, closed: an unfinished last line goes.
std::string CutShortRecording(std::string_view text) {
    const auto trimmed = [](std::string_view part) {
        const std::size_t end = part.find_last_not_of(" \t\r\n");
        return end == std::string_view::npos ? std::string_view() : part.substr(0, end + 1);
    };
    const auto withoutComma = [&trimmed](std::string_view part) {
        part = trimmed(part);
        return part.ends_with(',') ? part.substr(0, part.size() - 1) : part;
    };
    // Text ending in a closing brace is taken to end with a whole event, and text ending in an
    // opening bracket to hold none yet; both are kept, less a trailing comma.
    std::string_view kept = withoutComma(text);
    if (!kept.ends_with('}') && !kept.ends_with('[')) {
        // Otherwise the last line is dropped, which relies on each event having its own line.
        // After a whole event and a comma, a last line of {"frame": 9, "ty goes, then the comma
        // before it. With no line break nothing is kept, and the result fails to parse.
        const std::size_t lineStart = kept.rfind('\n');
        kept = withoutComma(kept.substr(0, lineStart == std::string_view::npos ? 0 : lineStart));
    }
    return std::string(kept) + "\n]}";
}

// The screen and seed of a recording, or what is wrong with them.
std::optional<std::string> ReadRecordingSettings(const json& recording, InputScript& script) {
    for (const auto& [key, value] : recording.items()) {
        if (key != "screen" && key != "seed" && key != "events") {
            return "unknown key \"" + key + "\" in the recording";
        }
    }
    if (const auto screen = recording.find("screen"); screen != recording.end()) {
        const char* needs = "\"screen\" must be {\"width\": W, \"height\": H} in pixels from 1 to 100000";
        // Exactly two entries, together with both names being required below, leaves no room for
        // an unknown key.
        if (!screen->is_object() || screen->size() != 2) {
            return needs;
        }
        // The default 0 lies below the allowed range, so a missing width or height fails the same
        // test as a bad one.
        const std::optional<int> width = WholeNumber(*screen, "width", 1, 100'000, 0);
        const std::optional<int> height = WholeNumber(*screen, "height", 1, 100'000, 0);
        if (!width || !height || *width < 1 || *height < 1) {
            return needs;
        }
        script.screen = std::pair{*width, *height};
    }
    if (const auto seed = recording.find("seed"); seed != recording.end()) {
        // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.5 are both
        // refused while the full 64-bit range is accepted.
        if (!seed->is_number_unsigned()) {
            return "\"seed\" must be a whole number, 0 or more";
        }
        script.seed = seed->get<std::uint64_t>();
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
    // The false turns exceptions off: bad JSON gives a discarded value, which is tested below.
    json document = json::parse(text, nullptr, false);
    std::string note;
    if (document.is_discarded() && IsRecording(text)) {
        // The repair only mends the end. A recording damaged further up fails this second parse
        // too and is reported as not valid JSON.
        document = json::parse(CutShortRecording(text), nullptr, false);
        note = prefix + "the recording ends early (the session was cut short)";
    }
    if (document.is_discarded()) {
        return prefix + "not valid JSON";
    }
    InputScript script;
    const json* events = &document;
    if (document.is_object()) {
        if (auto problem = ReadRecordingSettings(document, script)) {
            return prefix + *problem;
        }
        // If "events" is missing, [] inserts a null under that name, which the array test below
        // then refuses.
        events = &document["events"];
    }
    if (!events->is_array()) {
        return prefix + "expected a JSON array of input events, or a recording with \"events\"";
    }
    script.events = std::make_unique<engine::ScriptedInput>();
    int lastFrame = 0;
    for (std::size_t i = 0; i < events->size(); ++i) {
        if (auto problem = AddEvent((*events)[i], *script.events)) {
            return prefix + "event " + std::to_string(i) + ": " + *problem;
        }
        // Events may stand in any frame order, so the last frame is the largest seen, not that of
        // the last entry. AddEvent has already checked the field.
        lastFrame = std::max(lastFrame, (*events)[i]["frame"].get<int>());
    }
    if (!note.empty()) {
        script.note = note + (events->empty() ? "; it holds no whole event"
                                              : "; replayed up to its last whole event, in frame " +
                                                    std::to_string(lastFrame));
    }
    return script;
}

InputFileResult LoadInputFile(const std::filesystem::path& path) {
    // Checked before opening: opening a pipe would wait for a writer, and a device never ends.
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(path, failed);
    if (failed || !std::filesystem::exists(status)) {
        return path.string() + ": cannot be read";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return path.string() + ": not a regular file";
    }
    // Refuses a large file before any of it is read. A failure to get the size is reported after
    // the open, together with a failed open.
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
    // The last, short read fails but still delivers bytes, hence the gcount test: a file of 100000
    // bytes comes as 65536 and then 34464, and the next read gives 0 and ends the loop.
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        // Tested after each chunk, so the text never exceeds the limit by more than one chunk.
        if (text.size() > kMaxInputFileBytes) {
            return TooLarge(path);
        }
    }
    // Reaching the end also leaves the stream failed, so only bad() tells a real read error from a
    // normal end.
    if (file.bad()) {
        return path.string() + ": cannot be read";
    }
    return ParseInputEvents(text, path.string());
}

}  // namespace room_runner
