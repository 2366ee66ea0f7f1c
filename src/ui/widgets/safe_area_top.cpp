/*
 * Awake captures the template anchors, and LateUpdate offsets both from those originals, so
 * repeated screen changes never accumulate.
 */
#include "src/ui/widgets/safe_area_top.h"

#include "engine/ui/rect_transform.h"
#include "src/util/device_info.h"

void SafeAreaTop::Awake() {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&GetTransform())) {
        _anchorMin = rect->AnchorMin();
        _anchorMax = rect->AnchorMax();
    }
}

void SafeAreaTop::LateUpdate() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!rect) {
        return;
    }
    const float share = VellFramework::DeviceInfo::SafeAreaTopShare();
    // The initial share of -1 matches no real share, so the first pass writes the anchors; later
    // passes write only on a change.
    if (share != _share) {
        _share = share;
        rect->SetAnchorMin({_anchorMin.x, _anchorMin.y - share});
        rect->SetAnchorMax({_anchorMax.x, _anchorMax.y - share});
    }
}
