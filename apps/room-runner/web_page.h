#pragma once

#include <memory>

#include "apps/room-runner/game_session.h"

namespace room_runner {

// Makes the session readable from the page as window.roomRunner: state() (the --dump-state object),
// frames (the frames run so far) and frameMs() (the work of the last frames, up to 600, in
// milliseconds), for tests, benchmarks and bug reports.
void PublishToPage(std::shared_ptr<GameSession> session);

// One step of the session with its work timed for frameMs(); what GameSession::Step gives.
bool StepForPage(GameSession& session);

}  // namespace room_runner
