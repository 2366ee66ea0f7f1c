#include "src/tools/own_render_queue.h"

#include <memory>

#include "engine/render/mesh_renderer.h"

namespace VellFramework {

void SetOwnRenderQueue(engine::SceneObject& object, int queue) {
    engine::MeshRenderer* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) {
        return;
    }
    // Materials are shared by key: changing the shared one would move every object drawn with it.
    auto own = std::make_shared<engine::Material>(*renderer->material);
    own->renderQueue = queue;
    renderer->material = std::move(own);
}

}  // namespace VellFramework
