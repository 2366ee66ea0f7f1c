#pragma once

#include "engine/math/vector3.h"
#include "src/util/screen_resize.h"
#include "src/util/swipe.h"

// Classifies a drag of the primary pointer into up, down, right or left once it is longer than a
// threshold. Class-wide state; poll it once per frame.
class SwipeScreen {
public:
    SwipeScreen() = delete;

    // True while the pointer is held this frame and a drag is being measured, whether or not a direction
    // was recognised. `swipe` receives a copy of the shared result. With `updateStartPostion` the
    // measurement restarts at the pointer after each recognised swipe; with `GetOnce` the drag ends
    // after its first one.
    static bool GetInputDirection(float swipeDistance, Swipe& swipe, bool updateStartPostion = true,
                                  bool GetOnce = false);

    // Start of the current measurement.
    static inline engine::Vector3 mousePos;
    // Direction recognised by the latest poll.
    static inline engine::Vector3 inputDirection;
    // Length of the latest measurement.
    static inline float swipeDis = 0;
    // A drag is being measured.
    static inline bool activeInput = false;

private:
    static engine::Vector3 Classify(engine::Vector3 delta);

    static inline Swipe _swipe;
    static inline ScreenResize _screenResize;  // the screen's size mousePos is in
};
