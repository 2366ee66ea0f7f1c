/*
 * Drops a click silently unless the button can take it.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
    if (interactable && IsActiveAndEnabled()) {
        onClick.Invoke();
    }
}

}  // namespace engine
