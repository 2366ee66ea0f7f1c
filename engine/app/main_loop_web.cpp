#include <emscripten/emscripten.h>

#include <memory>
#include <utility>

#include "engine/app/main_loop.h"

namespace engine {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
};

// The running loop; it lives as long as the page, so what its functions hold stays readable after the
// last frame.
std::unique_ptr<Loop>& Running() {
    static std::unique_ptr<Loop> loop;
    return loop;
}

void RunOneFrame() {
    Loop& loop = *Running();
    if (!loop.frame()) {
        emscripten_cancel_main_loop();
        loop.finished();
    }
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
    Running() = std::make_unique<Loop>(Loop{std::move(frame), std::move(finished)});
    // Frame rate 0: one frame per requestAnimationFrame. Not simulating an endless loop lets the caller
    // return; the runtime stays up for the frames.
    emscripten_set_main_loop(&RunOneFrame, 0, false);
}

}  // namespace engine
