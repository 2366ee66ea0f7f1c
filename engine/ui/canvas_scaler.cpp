/*
 * Turns a screen size into pixels per canvas unit, either fixed or matched to a reference
 * resolution.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/math/float_math.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1.0f;  // a zero-sized screen or reference has no ratio to follow
    }
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: width ratio 2 and height ratio 0.5, matched
    // at 0.5, give 1.
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
