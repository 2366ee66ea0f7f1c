#pragma once

#include <string_view>
#include <utility>

#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/templates/enum_names.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<ScaleMode> {
    static constexpr std::pair<ScaleMode, std::string_view> values[] = {
        {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};

// The screen the interface is laid out for, in pixels. Gestures measured in these pixels mean the same
// finger travel, relative to the screen, on every screen.
inline constexpr Vector2 kReferenceResolution{750, 1334};

// How many pixels one canvas unit takes. Scaling with the screen size blends the width and height
// ratios to the reference resolution in log space: `matchWidthOrHeight` 0 follows the width, 1 the height.
class CanvasScaler final : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution = kReferenceResolution;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // for constant pixel size

    CanvasScaler() : Component(DataOnly{}) {}

    float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace engine
