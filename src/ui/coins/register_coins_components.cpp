/*
 * Registers three coin component types with the global registry, each under the name that
 * templates use for it.
 */
#include "src/ui/coins/register_coins_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/coins/coin_panel.h"
#include "src/ui/coins/coin_tween.h"
#include "src/ui/coins/coin_tween_panel.h"

void RegisterCoinsComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<VellFramework::CoinPanel>("CoinPanel");
    registry.Register<VellFramework::CoinTweenPanel>("CoinTweenPanel");
    // CoinTween lives in the global namespace, unlike the two panels.
    registry.Register<CoinTween>("CoinTween");
}
