/*
 * Applies `queue` through SetOwnRenderQueue; later changes to it need another SetQueue call.
 */
#include "src/tools/set_mat_render_queue.h"

#include "src/tools/own_render_queue.h"

void SetMatRenderQueue::SetQueue() {
    VellFramework::SetOwnRenderQueue(Object(), queue);
}
