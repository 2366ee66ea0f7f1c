#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/room-runner/output_file.h"
#include "engine/input/input_source.h"

namespace room_runner {

// One input event as --input reads it (see input_file.h).
nlohmann::json EventJson(int frame, const engine::InputEvent& event);

// The input events of a session in the order they arrived, each with its frame, as the JSON array that
// --input replays.
class InputRecording {
public:
    void Add(int frame, const engine::InputEvent& event) { events_.emplace_back(frame, event); }
    nlohmann::json ToJson() const;

private:
    std::vector<std::pair<int, engine::InputEvent>> events_;
};

// What a replay needs, besides the events, to play as the session did.
struct RecordedSettings {
    int screenWidth = 0;
    int screenHeight = 0;
    std::uint64_t seed = 0;
};

// A recording written while the session runs, one event a line:
//   {"screen": {"width": W, "height": H}, "seed": S, "events": [
//     {"frame": F, ...},
//     ...
//   ]}
// Events reach the file within about a second, so a session cut short (even by kill -9) leaves all but its
// last second, which --input replays. A recording already there stays until the new one has something in it.
class RecordingFile {
    struct Token {
        explicit Token() = default;
    };

public:
    // None, with the reason in `problem`, when the file cannot be written.
    static std::unique_ptr<RecordingFile> Open(const OutputFile& file, std::string& problem);
    explicit RecordingFile(Token, std::unique_ptr<OutputWriter> writer);

    // Before the first event.
    void Begin(const RecordedSettings& settings);
    void Add(int frame, const engine::InputEvent& event);
    // Once a frame: writes what is waiting when a second has passed since the last write.
    void Tick();
    // Writes the rest and closes the recording; false with the reason in `problem` when a write failed.
    bool Finish(std::string& problem);

private:
    void WritePending();

    std::unique_ptr<OutputWriter> writer_;
    std::string pending_;
    bool anyEvent_ = false;
    std::chrono::steady_clock::time_point lastWrite_;
};

// Passes on the events of another source and adds each to a recording that outlives it.
class RecordingInput final : public engine::InputSource {
public:
    RecordingInput(std::unique_ptr<engine::InputSource> source, RecordingFile& recording)
        : source_(std::move(source)), recording_(recording) {}

    void Poll(int frame, std::vector<engine::InputEvent>& out) override;

private:
    std::unique_ptr<engine::InputSource> source_;
    RecordingFile& recording_;
};

}  // namespace room_runner
