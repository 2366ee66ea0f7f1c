/*
 * Turns input events into the JSON that a replay reads, either held in memory (InputRecording) or
 * written out while the session runs (RecordingFile). For a file, RecordingInput polls the real
 * source, hands each new event to Add, which only appends text to `pending_`, and then calls Tick,
 * which decides when that text goes to the writer. The order is Open, Begin, any number of Add and
 * Tick, then Finish, which completes the JSON.
 */
#include "apps/room-runner/recorder.h"

#include "engine/input/key.h"

namespace room_runner {
namespace {

using nlohmann::json;
using Kind = engine::InputEvent::Kind;

// An event without a position gets neither key, instead of a made-up 0, 0.
void AddPosition(const engine::InputEvent& event, json& entry) {
    if (event.position) {
        entry["x"] = event.position->x;
        entry["y"] = event.position->y;
    }
}

}  // namespace

json EventJson(int frame, const engine::InputEvent& event) {
    json entry = {{"frame", frame}};
    switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerUp:
            entry["type"] = event.kind == Kind::PointerDown ? "down" : "up";
            AddPosition(event, entry);
            // Button 0 is left out, so an entry without "button" stands for it.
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
            // A lifted finger is written with its id alone, even if the event carries a position.
            if (event.kind != Kind::TouchUp) {
                AddPosition(event, entry);
            }
            break;
    }
    return entry;
}

json InputRecording::ToJson() const {
    json events = json::array();
    for (const auto& [frame, event] : events_) {
        events.push_back(EventJson(frame, event));
    }
    return events;
}

namespace {

// Lets a second's events wait, unless they come to this much.
constexpr std::size_t kMostPending = 64 * 1024;
constexpr auto kWriteEvery = std::chrono::seconds(1);

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::Open(const OutputFile& file, std::string& problem) {
    std::unique_ptr<OutputWriter> writer = OutputWriter::Open(file, problem);
    if (!writer) {
        return nullptr;
    }
    return std::make_unique<RecordingFile>(Token{}, std::move(writer));
}

// The clock starts at opening, so the first write waits a full interval unless much is pending.
RecordingFile::RecordingFile(Token, std::unique_ptr<OutputWriter> writer)
    : writer_(std::move(writer)), lastWrite_(std::chrono::steady_clock::now()) {}

// Replaces whatever is pending, so events added earlier would be lost.
void RecordingFile::Begin(const RecordedSettings& settings) {
    pending_ = "{\"screen\": {\"width\": " + std::to_string(settings.screenWidth) +
               ", \"height\": " + std::to_string(settings.screenHeight) +
               "}, \"seed\": " + std::to_string(settings.seed) + ", \"events\": [";
}

void RecordingFile::Add(int frame, const engine::InputEvent& event) {
    // One event a line keeps long recordings readable and their differences small.
    pending_ += (anyEvent_ ? ",\n  " : "\n  ") + EventJson(frame, event).dump();
    anyEvent_ = true;
}

void RecordingFile::Tick() {
    if (pending_.size() >= kMostPending ||
        (!pending_.empty() && std::chrono::steady_clock::now() - lastWrite_ >= kWriteEvery)) {
        WritePending();
    }
}

void RecordingFile::WritePending() {
    // Whole events only, so that a recording cut short ends after its last whole event.
    writer_->Write(pending_);
    writer_->Publish();
    pending_.clear();
    lastWrite_ = std::chrono::steady_clock::now();
}

// The closing brackets go through the same buffer as the events. This is where a failed write is
// reported to the caller, through Close.
bool RecordingFile::Finish(std::string& problem) {
    pending_ += anyEvent_ ? "\n]}\n" : "]}\n";
    WritePending();
    if (!writer_->Close()) {
        problem = writer_->Problem();
        return false;
    }
    return true;
}

void RecordingInput::Poll(int frame, std::vector<engine::InputEvent>& out) {
    // `out` may already hold events from elsewhere; only those this source adds are recorded.
    const std::size_t first = out.size();
    if (source_) {
        source_->Poll(frame, out);
    }
    for (std::size_t i = first; i < out.size(); ++i) {
        recording_.Add(frame, out[i]);
    }
    // Runs on polls without events too, so that events already waiting still get written in a
    // quiet stretch.
    recording_.Tick();
}

}  // namespace room_runner
