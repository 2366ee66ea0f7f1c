#pragma once

namespace engine {

// The place in [low, high] where the convex `f` is lowest, found by golden-section search: each step
// narrows the interval to 0.618 of its width and calls `f` once. Returns the middle of the last interval.
template <class Function>
float GoldenSectionMinimum(const Function& f, float low, float high, int steps) {
    constexpr float kInverseGolden = 0.6180339887f;
    float x1 = high - kInverseGolden * (high - low);
    float x2 = low + kInverseGolden * (high - low);
    float f1 = f(x1);
    float f2 = f(x2);
    for (int i = 0; i < steps; ++i) {
        if (f1 <= f2) {
            high = x2;
            x2 = x1;
            f2 = f1;
            x1 = high - kInverseGolden * (high - low);
            f1 = f(x1);
        } else {
            low = x1;
            x1 = x2;
            f1 = f2;
            x2 = low + kInverseGolden * (high - low);
            f2 = f(x2);
        }
    }
    return (low + high) * 0.5f;
}

}  // namespace engine
