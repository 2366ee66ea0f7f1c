/*
 * Turns haptic requests into lists of milliseconds for the browser's vibration call. Every request
 * goes through Vibrate, so the checks for browser support and page activation sit in one place,
 * the JavaScript function.
 */
#include "engine/haptics/platform_haptics_web.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cmath>
#include <vector>

#include "engine/haptics/platform_haptics.h"
#include "engine/haptics/vibration_pattern.h"

// clang-format off
EM_JS(void, room_runner_vibrate, (const int* pattern, int count), {
    if (typeof navigator.vibrate !== "function") return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    var ms = [];
    for (var i = 0; i < count; ++i) ms.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});
// clang-format on

namespace engine {
namespace {

void Vibrate(const std::vector<int>& pattern) {
    // The script copies the numbers out before it returns, so a temporary vector is enough.
    room_runner_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace

void WebVibrationHaptics::PlayOneShot(const OneShotHaptic& request) {
    const std::vector<int> pattern = VibrationPattern(request.level);
    // An empty list would cancel a running vibration, so None must not reach the browser.
    if (!pattern.empty()) {
        Vibrate(pattern);
    }
}

void WebVibrationHaptics::StartContinuous(const ContinuousHaptic& request) {
    // Seconds become whole milliseconds: 0.25 gives 250, while 0.0004 rounds to 0 and is dropped
    // below.
    const int ms = static_cast<int>(std::lround(request.duration * 1000));
    if (request.intensity > 0 && ms > 0) {
        Vibrate({ms});
    }
}

void WebVibrationHaptics::StopContinuous(const ContinuousHapticStop&) {
    // A zero-length pattern ends the vibration that is running.
    Vibrate({0});
}

std::unique_ptr<HapticsDevice> OpenPlatformHaptics() {
    return std::make_unique<WebVibrationHaptics>();
}

}  // namespace engine
