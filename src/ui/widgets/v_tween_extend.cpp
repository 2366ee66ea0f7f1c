/*
 * Finds or adds the handler that the components of one object share.
 */
#include "src/ui/widgets/v_tween_extend.h"

#include "src/util/game_object_extend.h"

TweenEventHandler& VTweenExtend::GetTweenEventHandler(engine::Component& owner) {
    return GameObjectExtend::GetComponentOrAdd<TweenEventHandler>(owner.Object());
}
