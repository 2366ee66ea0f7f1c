#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/ref.h"

class LevelBehaviour;

namespace room_runner {

// Watches the level flow once per frame: counts completed levels and describes each one as it ends
// with its number, the money at the finish, the items bought, and the room with its progress.
class LevelReport {
public:
    using Line = std::function<void(const std::string&)>;

    explicit LevelReport(Line line) : line_(std::move(line)) {}

    // Call once at the end of every frame.
    void Observe();
    int Completed() const { return completed_; }

private:
    Line line_;
    int completed_ = 0;
    std::optional<int> completedSeen_;  // the level flow's count at the last look
    int levelNumber_ = 0;               // of the level on show
    engine::Ref<LevelBehaviour> level_;
    int moneyAtFinish_ = 0;
    int ownedAtStart_ = 0;
    int ownedLast_ = 0;
    int roomNumber_ = 0;
    float progressLast_ = 0.0f;
};

}  // namespace room_runner
