/*
 * Applies `Queue` once at start; later changes to it have no effect.
 */
#include "src/tools/x_ray_block_object.h"

#include "src/tools/own_render_queue.h"

void XRayBlockObject::Start() {
    VellFramework::SetOwnRenderQueue(Object(), Queue);
}
