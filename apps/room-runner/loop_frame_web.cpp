#include "apps/room-runner/loop_frame.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "src/level/level_manager.h"

namespace room_runner {
namespace {

std::shared_ptr<GameSession>& Published() {
    static std::shared_ptr<GameSession> session;
    return session;
}

// The page's side: frames and the frame times are kept in the page, the state is asked for when read.
// The page made `window.roomRunner` with the build's version before the game started; the game adds to it.
// `phase` is whether a level runs and which; the page hears of every change as a `roomrunner:phase` event
// (it keeps the screen awake while a level runs and takes updates between levels). worstFrame() is the
// longest frame since the first two (start-up, under the loading screen).
// clang-format off
EM_JS(void, DefineRoomRunner, (), {
    const frameMs = [];
    let worst = { ms: 0, frame: 0 };
    const runner = window.roomRunner = window.roomRunner || {};
    Object.assign(runner, {
        frames: 0,
        phase: {level: 0, playing: false},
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
    });
});

EM_JS(void, FrameDone, (double frames, double ms), { window.roomRunner._frameDone(frames, ms); });

EM_JS(void, PhaseChanged, (int level, bool playing), {
    const phase = {level: level, playing: !!playing};
    window.roomRunner.phase = phase;
    window.dispatchEvent(new CustomEvent('roomrunner:phase', {detail: phase}));
});
// clang-format on

// Which level is shown and whether it runs (from the first touch to the finish).
struct Phase {
    int level = 0;
    bool playing = false;

    friend bool operator==(const Phase&, const Phase&) = default;
};

Phase CurrentPhase() {
    VellFramework::LevelManager* levels = VellFramework::LevelManager::VInstance();
    return levels ? Phase{levels->levelNumber(), levels->Playing()} : Phase{};
}

}  // namespace

std::function<bool()> LoopFrame(std::shared_ptr<GameSession> session) {
    Published() = session;
    DefineRoomRunner();
    return [session = std::move(session), phase = Phase{}]() mutable {
        const double start = emscripten_get_now();
        const bool stepped = session->Step();
        if (stepped) {
            FrameDone(static_cast<double>(session->Frames()), emscripten_get_now() - start);
            if (const Phase now = CurrentPhase(); now != phase) {
                phase = now;
                PhaseChanged(phase.level, phase.playing);
            }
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
