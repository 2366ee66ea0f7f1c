#pragma once

#include "engine/math/vector3.h"

// One poll's reading of a drag, in screen pixels (origin bottom-left, z always 0).
class Swipe {
public:
    // A unit axis (up, down, right, left), or zero when no direction was recognised this poll.
    engine::Vector3 direction;
    // Length of the current measurement.
    float swipeDistance = 0;
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    // normalise(endPoint - startPoint)
    engine::Vector3 preciseDir;
    // Signed angles of preciseDir from the x and y axes about +z, scaled by the triple product.
    float angleX = 0;
    float angleY = 0;
};
