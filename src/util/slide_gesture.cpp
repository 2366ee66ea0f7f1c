#include "src/util/slide_gesture.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_scaler.h"

using engine::kReferenceResolution;
using engine::Vector3;

namespace {

// The pointer on the reference screen: a share of the screen's size, so that a screen that changes size
// under a held pointer does not read as a move.
Vector3 OnReferenceScreen(engine::Vector2 pointer) {
    const engine::Platform* platform = engine::Platform::Current();
    const float width = platform ? static_cast<float>(platform->ScreenWidth()) : kReferenceResolution.x;
    const float height = platform ? static_cast<float>(platform->ScreenHeight()) : kReferenceResolution.y;
    return {pointer.x * kReferenceResolution.x / width, pointer.y * kReferenceResolution.y / height, 0};
}

}  // namespace

void SlideGesture::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input) {
        Report(Vector3::Zero());
        return;
    }
    const Vector3 pointer = OnReferenceScreen(input->PrimaryPosition());
    if (input->PrimaryDown()) {
        _down = true;
        _downPos = pointer;
    }
    if (input->PrimaryUp()) {
        _down = false;
        Report(Vector3::Zero());
    } else if (_down) {
        Report(pointer - _downPos);
        _downPos = pointer;
    } else {
        Report(Vector3::Zero());
    }
}

void SlideGesture::OnDisable() {
    _down = false;
}

void SlideGesture::Report(Vector3 movement) const {
    if (OnSlide) {
        OnSlide(movement);
    }
}
