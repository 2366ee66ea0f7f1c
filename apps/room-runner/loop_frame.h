#pragma once

#include <functional>
#include <memory>

#include "apps/room-runner/game_session.h"

namespace room_runner {

// The frame the main loop runs for a session: one step, false once the session is over. In the browser
// the session is also made readable from the page as window.roomRunner: state() (the --dump-state
// object), frames (the frames run so far) and frameMs() (the work of the last frames, up to 600, in
// milliseconds), for tests, benchmarks and bug reports.
std::function<bool()> LoopFrame(std::shared_ptr<GameSession> session);

}  // namespace room_runner
