/*
 * Defines the GL function pointers, null until Load fills them by name from the given loader, and
 * remembers whether the last Load found them all.
 */
#include "engine/gl/gl_api.h"

#include <string>

namespace engine::gl {

#define ROOM_RUNNER_GL_DEFINE(type, name) type name = nullptr;
ROOM_RUNNER_GL_FUNCTIONS(ROOM_RUNNER_GL_DEFINE)
#undef ROOM_RUNNER_GL_DEFINE

namespace {
bool loaded = false;
}

bool Load(ProcLoader loader, const char*& missing) {
    loaded = false;
    missing = nullptr;
// A gap does not stop the loading; only the first missing name is kept.
#define ROOM_RUNNER_GL_LOAD(type, name)                \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (!name && !missing) {                           \
        missing = "gl" #name;                          \
    }
    ROOM_RUNNER_GL_FUNCTIONS(ROOM_RUNNER_GL_LOAD)
#undef ROOM_RUNNER_GL_LOAD
    loaded = missing == nullptr;
    return loaded;
}

bool Loaded() {
    return loaded;
}

}  // namespace engine::gl
