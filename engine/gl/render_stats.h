#pragma once

namespace engine {

// What the last rendered frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;  // copies of built-in meshes, however many calls they took
    int cameras = 0;
};

}  // namespace engine
