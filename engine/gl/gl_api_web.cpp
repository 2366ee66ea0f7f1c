#include <emscripten/html5_webgl.h>

#include "engine/gl/gl_api.h"

namespace engine::gl {

// The entry points are WebGL2's own functions, linked in: nothing to find.
bool Load(ProcLoader /*loader*/, const char*& missing) {
    missing = nullptr;
    return Loaded();
}

bool Loaded() {
    return emscripten_webgl_get_current_context() != 0;
}

}  // namespace engine::gl
