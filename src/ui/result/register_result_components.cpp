/*
 * Registers both result panels under their class names; "VictoryPanel" must also match the
 * kPanelName of VictoryScreen, since UIManager looks up templates and registered types by that
 * name.
 */
#include "src/ui/result/register_result_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/result/fail_panel.h"
#include "src/ui/result/victory_panel.h"

void RegisterResultComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<VellFramework::VictoryPanel>("VictoryPanel");
    registry.Register<VellFramework::FailPanel>("FailPanel");
}
