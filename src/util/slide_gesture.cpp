#include "src/util/slide_gesture.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_scaler.h"

using engine::kReferenceResolution;
using engine::Vector3;

void SlideGesture::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input) {
        Report(Vector3::Zero());
        return;
    }
    const Vector3 pointer = Vector3::FromXY(input->PrimaryPosition());
    if (input->PrimaryDown()) {
        _down = true;
        _downPos = pointer;
    }
    if (input->PrimaryUp()) {
        _down = false;
        Report(Vector3::Zero());
    } else if (_down) {
        const Vector3 delta = pointer - _downPos;
        const engine::Platform* platform = engine::Platform::Current();
        const float width = platform ? static_cast<float>(platform->ScreenWidth()) : kReferenceResolution.x;
        const float height = platform ? static_cast<float>(platform->ScreenHeight()) : kReferenceResolution.y;
        Report(
            {delta.x * kReferenceResolution.x / width, delta.y * kReferenceResolution.y / height, delta.z});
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
