/*
 * Hands out a callable that shares ownership of the session, keeping it alive between frames.
 */
#include "apps/room-runner/loop_frame.h"

#include <utility>

namespace room_runner {

std::function<bool()> LoopFrame(std::shared_ptr<GameSession> session) {
    return [session = std::move(session)] { return session->Step(); };
}

}  // namespace room_runner
