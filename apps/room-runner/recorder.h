#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_source.h"

namespace room_runner {

// The input events of a session in the order they arrived, each with its frame; written as the JSON
// array that --input replays (see input_file.h), so that a replay gets every event in the same frame.
class InputRecording {
public:
    void Add(int frame, const engine::InputEvent& event) { events_.emplace_back(frame, event); }

    nlohmann::json ToJson() const;
    // Replaces `file`; on failure gives false and the reason in `problem`.
    bool Write(const std::filesystem::path& file, std::string& problem) const;

private:
    std::vector<std::pair<int, engine::InputEvent>> events_;
};

// Passes on the events of another source and adds each to a recording that outlives it.
class RecordingInput final : public engine::InputSource {
public:
    RecordingInput(std::unique_ptr<engine::InputSource> source, InputRecording& recording)
        : source_(std::move(source)), recording_(recording) {}

    void Poll(int frame, std::vector<engine::InputEvent>& out) override;

private:
    std::unique_ptr<engine::InputSource> source_;
    InputRecording& recording_;
};

}  // namespace room_runner
