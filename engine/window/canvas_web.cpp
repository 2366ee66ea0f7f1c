#include "engine/window/canvas_web.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/platform.h"

namespace engine {

bool WebCanvas::FollowPageSize() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(kCanvasSelector, &width, &height);
    const PixelSize size =
        CanvasPixelSize(width, height, emscripten_get_device_pixel_ratio(), drawScale.Scale());
    cssSize = {static_cast<float>(width), static_cast<float>(height)};
    if (size == pixels) {
        return false;
    }
    pixels = size;
    emscripten_set_canvas_element_size(kCanvasSelector, size.width, size.height);
    return true;
}

void WebCanvasInput::Poll(int /*frame*/, std::vector<InputEvent>& out) {
    // Resizes and rotations are seen here rather than in a callback: the size then changes only
    // between frames, and events are placed on the canvas as it is now.
    canvas_->drawScale.FrameStarted(emscripten_get_now());
    if (canvas_->FollowPageSize()) {
        if (Platform* platform = Platform::Current()) {
            platform->SetScreenSize(canvas_->pixels.width, canvas_->pixels.height);
        }
    }
    if (Platform* platform = Platform::Current()) {
        platform->SetDrawScale(canvas_->drawScale.Scale());
    }
    for (const PageEvent& event : canvas_->pending) {
        mapper_.Map(event, canvas_->cssSize, canvas_->pixels, out);
    }
    canvas_->pending.clear();
}

}  // namespace engine
