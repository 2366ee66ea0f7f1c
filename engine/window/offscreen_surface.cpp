/*
 * Provides a GL context without a visible window by wrapping a hidden GlWindow at its default 1 x
 * 1 size. A failure in GlWindow's creation passes its reason straight through.
 */
#include "engine/window/offscreen_surface.h"

#include "engine/window/gl_window.h"

namespace engine {

struct OffscreenSurface::Context {
    std::unique_ptr<GlWindow> window;
};

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(std::string& error) {
    GlWindowSettings settings;
    settings.title = "offscreen";
    settings.hidden = true;
    std::unique_ptr<GlWindow> window = GlWindow::Create(SdlVideo::Driver::Offscreen, settings, error);
    if (!window) {
        return nullptr;
    }
    return std::make_unique<OffscreenSurface>(Token{}, std::make_unique<Context>(Context{std::move(window)}));
}

OffscreenSurface::OffscreenSurface(Token, std::unique_ptr<Context> context) : context_(std::move(context)) {}

// Defined here because destroying the unique_ptr needs the complete Context type, which the header
// only declares.
OffscreenSurface::~OffscreenSurface() = default;

void OffscreenSurface::MakeCurrent() const {
    context_->window->MakeCurrent();
}

}  // namespace engine
