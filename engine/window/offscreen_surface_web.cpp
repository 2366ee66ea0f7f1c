/*
 * Refuses every offscreen surface in the browser: Create writes its reason to the error string and
 * returns null, and Context is an empty placeholder.
 */
#include "engine/window/offscreen_surface.h"

namespace engine {

struct OffscreenSurface::Context {};

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(std::string& error, Drawing /*drawing*/) {
    error = "the browser draws only into the page's canvas";
    return nullptr;
}

OffscreenSurface::OffscreenSurface(Token, std::unique_ptr<Context> context) : context_(std::move(context)) {}

OffscreenSurface::~OffscreenSurface() = default;

void OffscreenSurface::MakeCurrent() const {}

}  // namespace engine
