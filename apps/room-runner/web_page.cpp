#include "apps/room-runner/loop_frame.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

namespace room_runner {
namespace {

std::shared_ptr<GameSession>& Published() {
    static std::shared_ptr<GameSession> session;
    return session;
}

// The page's side: frames and the frame times are kept in the page, the state is asked for when read.
// worstFrame() is the longest frame since the first two (start-up, under the loading screen).
// clang-format off
EM_JS(void, DefineRoomRunner, (), {
    const frameMs = [];
    let worst = { ms: 0, frame: 0 };
    window.roomRunner = {
        frames: 0,
        state: function() { return JSON.parse(UTF8ToString(Module['_room_runner_state']())); },
        frameMs: function() { return frameMs.slice(); },
        worstFrame: function() { return Object.assign({}, worst); },
        _frameDone: function(frames, ms) {
            this.frames = frames;
            if (frames > 2 && ms > worst.ms) {
                worst = { ms: ms, frame: frames };
            }
            frameMs.push(ms);
            if (frameMs.length > 600) {
                frameMs.splice(0, frameMs.length - 600);
            }
        }
    };
});

EM_JS(void, FrameDone, (double frames, double ms), { window.roomRunner._frameDone(frames, ms); });
// clang-format on

}  // namespace

std::function<bool()> LoopFrame(std::shared_ptr<GameSession> session) {
    Published() = session;
    DefineRoomRunner();
    return [session = std::move(session)] {
        const double start = emscripten_get_now();
        const bool stepped = session->Step();
        if (stepped) {
            FrameDone(static_cast<double>(session->Frames()), emscripten_get_now() - start);
        }
        return stepped;
    };
}

}  // namespace room_runner

// The state as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* room_runner_state() {
    static std::string text;
    const std::shared_ptr<room_runner::GameSession>& session = room_runner::Published();
    text = session ? session->State().dump() : "null";
    return text.c_str();
}
