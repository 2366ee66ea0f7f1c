#pragma once

#include <memory>

#include "engine/input/input_source.h"
#include "engine/window/event_mapping.h"
#include "engine/window/window.h"

namespace engine {

// Drains SDL's event queue once per frame. Knows its window by id, so it never reaches a window that
// has been closed.
class WindowInput final : public InputSource {
public:
    WindowInput(unsigned windowId, std::shared_ptr<Window::State> state)
        : windowId_(windowId), state_(std::move(state)) {}

    void Poll(int frame, std::vector<InputEvent>& out) override;

private:
    unsigned windowId_;
    std::shared_ptr<Window::State> state_;
    EventMapper mapper_;
};

}  // namespace engine
