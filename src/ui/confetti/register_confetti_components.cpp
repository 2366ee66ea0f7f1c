#include "src/ui/confetti/register_confetti_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/confetti/confetti_panel.h"

void RegisterConfettiComponents() {
    engine::ComponentRegistry::Global().Register<VellFramework::ConfettiPanel>("ConfettiPanel");
}
