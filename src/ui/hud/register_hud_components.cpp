/*
 * Registers GamePanel under the name that GameHud declares as its kPanelName.
 */
#include "src/ui/hud/register_hud_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/hud/game_panel.h"

void RegisterHudComponents() {
    engine::ComponentRegistry::Global().Register<VellFramework::GamePanel>("GamePanel");
}
