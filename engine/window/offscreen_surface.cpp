#include "engine/window/offscreen_surface.h"

#include <cstdlib>

#include "engine/window/gl_window.h"

namespace engine {
namespace {

// The system's software rasteriser, told to ignore any graphics card and to compile its shaders without
// the processor's vector extensions: the approximate reciprocal square roots it would use there differ
// between makers of processors, and fused multiply-adds and the vector width between models. Plain
// floating-point operations give the same result on every x86-64 machine. The thread count does not
// change its pixels; it is fixed so that nothing depends on the host.
void UseReproducibleRasteriser() {
    const char* const settings[][2] = {
        {"__EGL_VENDOR_LIBRARY_FILENAMES", "/usr/share/glvnd/egl_vendor.d/50_mesa.json"},
        {"LIBGL_ALWAYS_SOFTWARE", "1"},
        {"GALLIUM_DRIVER", "llvmpipe"},
        {"GALLIUM_OVERRIDE_CPU_CAPS", "nosse"},
        {"LP_NATIVE_VECTOR_WIDTH", "128"},
        {"LP_NUM_THREADS", "4"},
    };
    for (const auto& [name, value] : settings) {
        ::setenv(name, value, 1);
    }
}

}  // namespace

struct OffscreenSurface::Context {
    std::unique_ptr<GlWindow> window;
};

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(std::string& error, Drawing drawing) {
    if (drawing == Drawing::Reproducible) {
        UseReproducibleRasteriser();
    }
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
