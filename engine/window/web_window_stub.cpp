// Stands in for the browser's window until the canvas, its WebGL context and its input are built: the
// page links and starts, and reports that it cannot draw yet.
#include "engine/window/offscreen_surface.h"
#include "engine/window/window.h"

namespace engine {

GlWindow::~GlWindow() = default;

void GlWindow::MakeCurrent() const {}

std::unique_ptr<Window> Window::Open(const WindowSettings&, std::string& error) {
    error = "the page has no WebGL window yet";
    return nullptr;
}

Window::Window(Token, std::unique_ptr<GlWindow> window) : window_(std::move(window)) {}

std::unique_ptr<InputSource> Window::CreateInputSource() const {
    return nullptr;
}

int Window::Width() const {
    return 1;
}

int Window::Height() const {
    return 1;
}

void Window::Swap() const {}

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(std::string& error) {
    error = "the page draws only into its canvas";
    return nullptr;
}

}  // namespace engine
