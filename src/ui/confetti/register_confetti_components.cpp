/*
 * Registers the confetti panel and its falling-piece component with the global registry.
 */
#include "src/ui/confetti/register_confetti_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/confetti/confetti_fall.h"
#include "src/ui/confetti/confetti_panel.h"

void RegisterConfettiComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<VellFramework::ConfettiPanel>("ConfettiPanel");
    // Exposes three tuning values by name; the strings are separate from the members, so renaming
    // a member leaves the template name as it was.
    registry.Register<ConfettiFall>("ConfettiFall")
        .Field("fallSpeed", &ConfettiFall::fallSpeed)
        .Field("sway", &ConfettiFall::sway)
        .Field("spin", &ConfettiFall::spin);
}
