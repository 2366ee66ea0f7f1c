#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_source.h"

namespace engine {

struct ScriptError {
    std::string message;  // "line N: what is wrong", prefixed with the file name when loaded from one
};

class ScriptedInput;
using ScriptResult = std::variant<ScriptedInput, ScriptError>;

// Input replayed from a list of events keyed by frame number, for tests, demos and recorded sessions.
//
// Script format: one command per line; '#' starts a comment; blank lines are ignored. Frames are the
// 1-based frame counts in which the events apply; positions are pixels with the origin bottom-left.
//
//     <frame> down <x> <y> [button]   pointer button (0, 1 or 2; default 0) goes down at x,y
//     <frame> move <x> <y>
//     <frame> up [button]             released where the pointer last was
//     <frame> key <Name>              goes down in <frame> and up in <frame>+1
//     <frame> keydown <Name>
//     <frame> keyup <Name>
//     <frame> touch <id> <x> <y>      a finger touches down
//     <frame> touchmove <id> <x> <y>
//     <frame> touchup <id>
//
// Key names are those of KeyFromName. Events of one frame replay in the order they were added.
class ScriptedInput final : public InputSource {
public:
    void Add(int frame, const InputEvent& event) { events_[frame].push_back(event); }
    void Poll(int frame, std::vector<InputEvent>& out) override;

    static ScriptResult ParseScript(std::string_view text);
    static ScriptResult LoadScript(const std::filesystem::path& path);

private:
    std::map<int, std::vector<InputEvent>> events_;
};

}  // namespace engine
