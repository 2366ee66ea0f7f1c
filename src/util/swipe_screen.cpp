#include "src/util/swipe_screen.h"

#include <optional>

#include "engine/input/input.h"
#include "src/util/vector3_extend.h"

using engine::Vector3;

namespace {

Vector3 PointerPosition(const engine::Input& input) {
    return Vector3::FromXY(input.PrimaryPosition());
}

}  // namespace

bool SwipeScreen::GetInputDirection(float swipeDistance, Swipe& swipe, bool updateStartPostion,
                                    bool GetOnce) {
    inputDirection = Vector3::Zero();
    bool result = false;
    const engine::Input* input = engine::Input::Current();
    const Vector3 pointer = input ? PointerPosition(*input) : Vector3::Zero();
    // The start is in the pixels of the screen it was taken on: when the screen has changed size since (a
    // page lowering its drawing size), it moves to the same place on the new one, as the pointer does.
    if (const std::optional<engine::Vector2> screen = ScreenResize::CurrentSize()) {
        if (const std::optional<engine::Vector2> stretch = _screenResize.Stretch(*screen)) {
            mousePos.x *= stretch->x;
            mousePos.y *= stretch->y;
        }
    }

    if (input && input->PrimaryDown()) {
        activeInput = true;
        mousePos = pointer;
    }
    if (input && input->PrimaryHeld() && activeInput) {
        result = true;
        _swipe.startPoint = mousePos;
        const Vector3 delta = pointer - mousePos;
        swipeDis = delta.Magnitude();
        if (swipeDis > swipeDistance) {
            inputDirection = Classify(delta);
            if (updateStartPostion) {
                mousePos = pointer;
            }
            if (GetOnce) {
                activeInput = false;
            }
        }
    }
    if (input && input->PrimaryUp()) {
        activeInput = false;
    }

    _swipe.endPoint = pointer;
    _swipe.preciseDir = (_swipe.endPoint - _swipe.startPoint).Normalized();
    _swipe.angleX = Vector3Extend::GetAngleSigned(Vector3::Right(), _swipe.preciseDir, Vector3::Forward());
    _swipe.angleY = Vector3Extend::GetAngleSigned(Vector3::Up(), _swipe.preciseDir, Vector3::Forward());
    _swipe.direction = inputDirection;
    _swipe.swipeDistance = swipeDis;
    swipe = _swipe;
    return result;
}

// Up to 45 degrees from up is up and from 135 degrees on is down, both bounds included; under 45 degrees
// from right is right, from 135 degrees on is left. Squared components decide the bounds, so a drag
// along a diagonal counts as vertical without depending on how acos rounds.
Vector3 SwipeScreen::Classify(Vector3 delta) {
    const float x2 = delta.x * delta.x;
    const float y2 = delta.y * delta.y;
    const float z2 = delta.z * delta.z;
    if (y2 >= x2 + z2 && delta.y != 0.0f) {
        return delta.y > 0.0f ? Vector3::Up() : Vector3::Down();
    }
    if (delta.x > 0.0f && x2 > y2 + z2) {
        return Vector3::Right();
    }
    if (delta.x < 0.0f && x2 >= y2 + z2) {
        return Vector3::Left();
    }
    return Vector3::Zero();
}
