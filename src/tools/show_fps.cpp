#include "src/tools/show_fps.h"

#include <cmath>

#include "engine/math/rect.h"
#include "engine/time/time.h"

namespace {

// A float frame time carries about seven digits: 1 / (1/60 in float) comes out a hair below 60, which
// truncation would turn into 59.
constexpr double kFloatSlack = 1e-5;

}  // namespace

std::string ShowFps::FpsText(float smoothDeltaTime) {
    if (!(smoothDeltaTime > 0.0f) || !std::isfinite(smoothDeltaTime)) {
        return "0";
    }
    const double fps = 1.0 / static_cast<double>(smoothDeltaTime);
    return std::to_string(static_cast<long long>(std::floor(fps * (1.0 + kFloatSlack))));
}

void ShowFps::DrawGui(engine::Gui& gui) {
    gui.Label(engine::Rect{30, 10, 500, 400}, FpsText(engine::Time::SmoothDeltaTime()), style);
}
