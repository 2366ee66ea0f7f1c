#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/listener_list.h"

namespace engine {

// Calls its click listeners when the event system reports a click on its object or a child of it.
class Button final : public Behaviour {
public:
    bool interactable = true;
    ListenerList onClick;

    // A pointer click: runs the listeners only while interactable, enabled and active.
    void Click();
};

}  // namespace engine
