/*
 * Shifts a widget down from its template position by the top inset of the canvas above it. Awake
 * records that position once, and LateUpdate recomputes the inset every frame but moves the widget
 * only when it changes.
 */
#include "src/ui/widgets/safe_area_top.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "src/util/device_info.h"

namespace {

// The search starts at the parent, so a canvas on the widget itself does not count; the nearest
// one above wins.
const engine::Canvas* ContainingCanvas(const engine::Transform& widget) {
    for (const engine::Transform* at = widget.Parent(); at; at = at->Parent()) {
        if (const auto* canvas = at->Object().GetComponent<engine::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace

void SafeAreaTop::Awake() {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&GetTransform())) {
        _placed = rect->AnchoredPosition();
    }
}

void SafeAreaTop::LateUpdate() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    const engine::Canvas* canvas = ContainingCanvas(GetTransform());
    const engine::RectTransform* canvasRect = canvas ? canvas->Rectangle() : nullptr;
    if (!rect || !canvasRect) {
        return;
    }
    const float inset = VellFramework::DeviceInfo::SafeAreaTopShare() * canvasRect->GetRect().height;
    // The initial -1 differs from every real inset, so the first pass writes even for 0.
    if (inset != _inset) {
        _inset = inset;
        // Counting from _placed keeps insets from adding up: y = -20 on a canvas 1624 high gives
        // an inset of 88 and y = -108.
        rect->SetAnchoredPosition({_placed.x, _placed.y - inset});
    }
}
