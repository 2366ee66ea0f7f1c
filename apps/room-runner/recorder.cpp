/*
 * Records input on its way to the game and writes it out as JSON. RecordingInput sits in front of
 * another source and copies what that source adds to the frame's events into an InputRecording;
 * ToJson turns the stored pairs into objects, and Write lays them out as text and replaces the
 * target file.
 */
#include "apps/room-runner/recorder.h"

#include "apps/room-runner/replace_file.h"
#include "engine/input/key.h"

namespace room_runner {
namespace {

using nlohmann::json;
using Kind = engine::InputEvent::Kind;

// An event without a position gets neither x nor y, rather than a made-up zero.
void AddPosition(const engine::InputEvent& event, json& entry) {
    if (event.position) {
        entry["x"] = event.position->x;
        entry["y"] = event.position->y;
    }
}

json EventJson(int frame, const engine::InputEvent& event) {
    json entry = {{"frame", frame}};
    switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerUp:
            entry["type"] = event.kind == Kind::PointerDown ? "down" : "up";
            AddPosition(event, entry);
            // Button 0 is left implicit; only other buttons are written.
            if (event.button != 0) {
                entry["button"] = event.button;
            }
            break;
        case Kind::PointerMove:
            entry["type"] = "move";
            AddPosition(event, entry);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            entry["type"] = event.kind == Kind::KeyDown ? "keydown" : "keyup";
            entry["key"] = std::string(engine::KeyName(event.key));
            break;
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
            entry["type"] = event.kind == Kind::TouchDown   ? "touch"
                            : event.kind == Kind::TouchMove ? "touchmove"
                                                            : "touchup";
            entry["finger"] = event.fingerId;
            // The end of a touch is written with its finger but without a position.
            if (event.kind != Kind::TouchUp) {
                AddPosition(event, entry);
            }
            break;
    }
    return entry;
}

}  // namespace

json InputRecording::ToJson() const {
    json events = json::array();
    for (const auto& [frame, event] : events_) {
        events.push_back(EventJson(frame, event));
    }
    return events;
}

bool InputRecording::Write(const std::filesystem::path& file, std::string& problem) const {
    // One event a line keeps long recordings readable and their differences small.
    std::string text = "[";
    const json events = ToJson();
    for (std::size_t i = 0; i < events.size(); ++i) {
        text += (i == 0 ? "\n  " : ",\n  ") + events[i].dump();
    }
    // No events give "[]"; otherwise the closing bracket goes on a line of its own.
    text += events.empty() ? "]\n" : "\n]\n";

    if (!ReplaceFile(file, text)) {
        problem = "cannot write " + file.string();
        return false;
    }
    return true;
}

void RecordingInput::Poll(int frame, std::vector<engine::InputEvent>& out) {
    // The list may already hold events from sources polled earlier in the frame. Only those from
    // this index on came from the wrapped source and belong in the recording.
    const std::size_t first = out.size();
    if (source_) {
        source_->Poll(frame, out);
    }
    for (std::size_t i = first; i < out.size(); ++i) {
        recording_.Add(frame, out[i]);
    }
}

}  // namespace room_runner
