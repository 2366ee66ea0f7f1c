#include "engine/window/offscreen_surface.h"

namespace engine {

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(std::string& error) {
    GlWindowSettings settings;
    settings.title = "offscreen";
    settings.hidden = true;
    std::unique_ptr<GlWindow> window = GlWindow::Create(SdlVideo::Driver::Offscreen, settings, error);
    if (!window) {
        return nullptr;
    }
    return std::make_unique<OffscreenSurface>(Token{}, std::move(window));
}

}  // namespace engine
