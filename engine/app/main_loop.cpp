/*
 * Blocks its caller until a frame returns false, then finishes.
 */
#include "engine/app/main_loop.h"

#include <utility>

namespace engine {

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
}

}  // namespace engine
