#pragma once

#include <memory>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/window/draw_scale.h"
#include "engine/window/page_events.h"

namespace engine {

// The page element the game draws into and takes its events from.
inline constexpr const char* kCanvasSelector = "#canvas";

// The page's canvas as the game sees it: its CSS size, the backing size chosen for it, and the pointer,
// touch and key events the page delivered since the last frame.
struct WebCanvas {
    Vector2 cssSize{1, 1};
    PixelSize pixels;
    std::vector<PageEvent> pending;
    DrawScale drawScale;

    // Sizes the backing store to the canvas's CSS size, the device's pixel ratio and the draw scale
    // (see CanvasPixelSize); true when the size changed.
    bool FollowPageSize();
};

// Once per frame: times the frame for the draw scale, follows the canvas's size into the platform's
// screen size (and the scale into its draw scale), then hands over the events that arrived, mapped to
// input events.
class WebCanvasInput final : public InputSource {
public:
    explicit WebCanvasInput(std::shared_ptr<WebCanvas> canvas) : canvas_(std::move(canvas)) {}

    void Poll(int frame, std::vector<InputEvent>& out) override;

private:
    std::shared_ptr<WebCanvas> canvas_;
    PageEventMapper mapper_;
};

}  // namespace engine
