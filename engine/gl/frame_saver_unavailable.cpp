#include "engine/gl/frame_saver.h"

#include "engine/log/log.h"

namespace engine {

// The browser build saves no frames: a page has no folder to put them in.
FrameSaver::FrameSaver() = default;

FrameSaver::~FrameSaver() = default;

void FrameSaver::Save(const Renderer&, std::filesystem::path file) {
    LogError("Frames are not saved in the browser: " + file.string());
}

void FrameSaver::Flush() {}

}  // namespace engine
