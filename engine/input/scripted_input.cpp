/*
 * Reads a text script, one "frame command arguments" line at a time, into events stored by frame
 * number, which Poll then hands out. ParseScript cuts the text into lines, Words splits each line,
 * and a LineParser checks it and adds its events to the script. Errors travel up as optional
 * strings, where an empty optional means success. The first error ends the parse and is returned
 * instead of a script.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/common/number_text.h"
#include "engine/input/key.h"

namespace engine {
namespace {

// The words are views into the line, so they are valid only as long as the script text is.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    // Counting '\r' as space lets files with Windows line endings parse without special handling.
    constexpr std::string_view kSpace = " \t\r\v\f";
    std::size_t start = line.find_first_not_of(kSpace);
    while (start != std::string_view::npos) {
        // The last word has no space after it, so the search returns npos; min turns that into the
        // end of the line.
        const std::size_t end = std::min(line.find_first_of(kSpace, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kSpace, end);
    }
    return words;
}

// Builds messages by appending; GCC 12 misreports `"literal" + std::string` chains under -O2 (-Wrestrict).
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

template <class T>
std::optional<T> ParseNumber(std::string_view word) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars is content with a valid prefix, so "12ab" would read as 12. Checking that it
    // stopped at the end of the word rejects that.
    if (error != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads one line's command into events; returns what is wrong with it, or nothing.
class LineParser {
public:
    LineParser(ScriptedInput& script, std::vector<std::string_view> words)
        : script_(script), words_(std::move(words)) {}

    std::optional<std::string> Parse() {
        // Reads the first word unchecked, so the word list must not be empty; ParseScript skips
        // blank lines for this reason.
        const std::optional<int> frame = ParseNumber<int>(words_[0]);
        if (!frame || *frame <= 0) {
            return Concat({"frame must be a positive whole number, got '", words_[0], "'"});
        }
        // ArgumentCount subtracts 2 from an unsigned size and would wrap to a huge number on a
        // one-word line, so this check has to come before any command.
        if (words_.size() < 2) {
            return std::string("missing command after the frame");
        }
        frame_ = *frame;
        const std::string_view command = words_[1];
        if (command == "down") {
            return Down();
        }
        if (command == "move") {
            return Move();
        }
        if (command == "up") {
            return Up();
        }
        if (command == "key" || command == "keydown" || command == "keyup") {
            return KeyCommand(command);
        }
        if (command == "touch" || command == "touchmove") {
            return TouchCommand(command);
        }
        if (command == "touchup") {
            return TouchUp();
        }
        return Concat({"unknown command '", command, "'"});
    }

private:
    // Arguments are the words after frame and command.
    std::size_t ArgumentCount() const { return words_.size() - 2; }
    // Not bounds-checked here; each command checks ArgumentCount before it reads an argument.
    std::string_view Argument(std::size_t i) const { return words_[i + 2]; }

    // Always holds a message. The optional type just lets commands return it directly.
    static std::optional<std::string> CountError(std::string_view command, std::string_view expected) {
        return Concat({"'", command, "' takes ", expected});
    }

    std::optional<std::string> ReadPosition(std::size_t first, Vector2& at) const {
        const auto x = ParseFloat(Argument(first));
        const auto y = ParseFloat(Argument(first + 1));
        // Infinite and NaN coordinates are refused because one of them would spread into every
        // delta computed from it.
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
            return Concat(
                {"position must be two numbers, got '", Argument(first), " ", Argument(first + 1), "'"});
        }
        at = {*x, *y};
        return std::nullopt;
    }

    std::optional<std::string> ReadButton(std::size_t index, int& button) const {
        const auto value = ParseNumber<int>(Argument(index));
        if (!value || *value < 0 || *value >= kPointerButtonCount) {
            return Concat({"button must be 0, 1 or 2, got '", Argument(index), "'"});
        }
        button = *value;
        return std::nullopt;
    }

    std::optional<std::string> ReadFinger(int& fingerId) const {
        const auto value = ParseNumber<int>(Argument(0));
        if (!value || *value < 0) {
            return Concat({"touch id must be a whole number >= 0, got '", Argument(0), "'"});
        }
        fingerId = *value;
        return std::nullopt;
    }

    std::optional<std::string> Down() {
        if (ArgumentCount() < 2 || ArgumentCount() > 3) {
            return CountError("down", "x y [button]");
        }
        Vector2 at;
        int button = 0;
        if (auto error = ReadPosition(0, at)) {
            return error;
        }
        // The button is checked before anything is added, so a faulty line leaves no event behind.
        if (ArgumentCount() == 3) {
            if (auto error = ReadButton(2, button)) {
                return error;
            }
        }
        script_.Add(frame_, InputEvent::PointerDown(button, at));
        return std::nullopt;
    }

    std::optional<std::string> Move() {
        if (ArgumentCount() != 2) {
            return CountError("move", "x y");
        }
        Vector2 at;
        if (auto error = ReadPosition(0, at)) {
            return error;
        }
        script_.Add(frame_, InputEvent::PointerMove(at));
        return std::nullopt;
    }

    std::optional<std::string> Up() {
        if (ArgumentCount() > 1) {
            return CountError("up", "[button]");
        }
        int button = 0;
        if (ArgumentCount() == 1) {
            if (auto error = ReadButton(0, button)) {
                return error;
            }
        }
        // Carries no position, so the release happens wherever the pointer last was.
        script_.Add(frame_, InputEvent::PointerUp(button));
        return std::nullopt;
    }

    std::optional<std::string> KeyCommand(std::string_view command) {
        if (ArgumentCount() != 1) {
            return CountError(command, "a key name");
        }
        const std::optional<Key> key = KeyFromName(Argument(0));
        if (!key) {
            return Concat({"unknown key '", Argument(0), "'"});
        }
        if (command == "keyup") {
            script_.Add(frame_, InputEvent::KeyUp(*key));
            return std::nullopt;
        }
        // frame_ + 1 below would overflow a signed int. Only "key" needs the following frame, so
        // "keydown" is still accepted here.
        if (command == "key" && frame_ == std::numeric_limits<int>::max()) {
            return std::string("no frame after this one to release the key in");
        }
        script_.Add(frame_, InputEvent::KeyDown(*key));
        if (command == "key") {
            // The release goes into the next frame so that the key reads as held for one frame: "5
            // key Space" presses in frame 5 and releases in frame 6.
            script_.Add(frame_ + 1, InputEvent::KeyUp(*key));
        }
        return std::nullopt;
    }

    std::optional<std::string> TouchCommand(std::string_view command) {
        if (ArgumentCount() != 3) {
            return CountError(command, "id x y");
        }
        int fingerId = 0;
        Vector2 at;
        if (auto error = ReadFinger(fingerId)) {
            return error;
        }
        if (auto error = ReadPosition(1, at)) {
            return error;
        }
        script_.Add(frame_, command == "touch" ? InputEvent::TouchDown(fingerId, at)
                                               : InputEvent::TouchMove(fingerId, at));
        return std::nullopt;
    }

    std::optional<std::string> TouchUp() {
        if (ArgumentCount() != 1) {
            return CountError("touchup", "id");
        }
        int fingerId = 0;
        if (auto error = ReadFinger(fingerId)) {
            return error;
        }
        script_.Add(frame_, InputEvent::TouchUp(fingerId));
        return std::nullopt;
    }

    ScriptedInput& script_;
    // Views into the text given to ParseScript, which outlives this parser.
    const std::vector<std::string_view> words_;
    int frame_ = 0;
};

}  // namespace

void ScriptedInput::Poll(int frame, std::vector<InputEvent>& out) {
    // A frame without events leaves `out` untouched. Nothing is consumed, so polling the same
    // frame again gives the same events.
    const auto found = events_.find(frame);
    if (found != events_.end()) {
        out.insert(out.end(), found->second.begin(), found->second.end());
    }
}

ScriptResult ScriptedInput::ParseScript(std::string_view text) {
    ScriptedInput script;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so error messages give the line's
        // real place in the file.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The npos case needs its own branch: npos + 1 wraps to 0, which would keep the whole text
        // and loop forever.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);

        // Without a '#', find returns npos and substr keeps the whole line. There is no way to
        // escape a '#'.
        line = line.substr(0, line.find('#'));
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        if (auto error = LineParser(script, std::move(words)).Parse()) {
            return ScriptError{Concat({"line ", std::to_string(lineNumber), ": ", *error})};
        }
    }
    return script;
}

ScriptResult ScriptedInput::LoadScript(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Passing an error code makes is_directory return false on failure instead of throwing.
    std::error_code ignored;
    // A directory opens like a file on some systems and reads as empty.
    if (!file || std::filesystem::is_directory(path, ignored)) {
        return ScriptError{Concat({"cannot read input script '", path.string(), "'"})};
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The temporary string lives until this statement ends, which is enough because the stored
    // events hold values and not views into the text.
    ScriptResult result = ParseScript(text.str());
    if (auto* error = std::get_if<ScriptError>(&result)) {
        error->message = Concat({path.string(), ": ", error->message});
    }
    return result;
}

}  // namespace engine
