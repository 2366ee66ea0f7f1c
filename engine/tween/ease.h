#pragma once

#include <cstdint>

namespace engine {

// Shapes of a tween's progress over its duration. `OutQuad` is what a tween gets unless told otherwise.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for `t` in [0, 1]: 0 at 0 and 1 at 1; Back and Elastic shapes leave [0, 1] between.
float EaseValue(Ease ease, float t);

}  // namespace engine
