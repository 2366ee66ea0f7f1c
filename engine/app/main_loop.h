#pragma once

#include <functional>

namespace engine {

// True where the loop itself waits for the display between frames (the browser's animation frames), so
// the app must not sleep to pace them as well.
#ifdef __EMSCRIPTEN__
inline constexpr bool kMainLoopPacesFrames = true;
#else
inline constexpr bool kMainLoopPacesFrames = false;
#endif

// Runs `frame` until it returns false, then `finished` once. Natively a plain loop that returns when
// done. In the browser each call is one animation frame: this returns at once and the page keeps
// running the frames (and whatever the two functions hold) after the caller has returned.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finished);

}  // namespace engine
