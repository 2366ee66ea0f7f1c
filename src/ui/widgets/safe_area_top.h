#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/behaviour.h"

// Keeps a top-anchored widget clear of the status bar and camera cut-out of tall phones: its anchors sit
// below their template place by the screen's top inset (DeviceInfo::SafeAreaTopShare of the height),
// following changes of the screen. The anchored position stays the widget's own, so a widget that
// slides by its anchored position slides below the inset too.
class SafeAreaTop : public engine::Behaviour {
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vector2 _anchorMin;
    engine::Vector2 _anchorMax;
    float _share = -1.0f;
};
