/*
 * Toggles the panel object's own active flag; the chaining public calls go through virtual Show
 * and Hide, which subclasses can override.
 */
#include "src/ui/v_base_panel.h"

#include "engine/scene/scene_object.h"

bool VBasePanel::isShowing() const {
    return Object().ActiveSelf();
}

VBasePanel& VBasePanel::ShowPanel() {
    Show();
    return *this;
}

VBasePanel& VBasePanel::HidePanel() {
    Hide();
    return *this;
}

void VBasePanel::Show() {
    Object().SetActive(true);
}

void VBasePanel::Hide() {
    Object().SetActive(false);
}
