#pragma once

#include <vector>

#include "engine/input/input_event.h"

namespace engine {

// Where a frame's input events come from: the platform, or a script for tests and demos.
class InputSource {
public:
    virtual ~InputSource() = default;

    // Appends the events of `frame` (the clock's frame count, starting at 1) to `out`.
    virtual void Poll(int frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
