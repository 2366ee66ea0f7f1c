#pragma once

#include <memory>
#include <vector>

#include "engine/input/input_source.h"

namespace room_runner {

// Several input sources as one, polled in order each frame: the window's events (which also carry its
// close request) with the built-in player or a replayed file.
class MergedInput final : public engine::InputSource {
public:
    void Add(std::unique_ptr<engine::InputSource> source) {
        if (source) {
            sources_.push_back(std::move(source));
        }
    }
    bool Empty() const { return sources_.empty(); }

    void Poll(int frame, std::vector<engine::InputEvent>& out) override {
        for (const auto& source : sources_) {
            source->Poll(frame, out);
        }
    }

private:
    std::vector<std::unique_ptr<engine::InputSource>> sources_;
};

}  // namespace room_runner
