/*
 * Builds a scene in scratch content where coins can fly to a counter without the shipped
 * templates. The constructor resets the singletons, registers the coin component types, writes
 * three JSON templates and puts a UIManager on the "[UI]" canvas. ShowFlightLayer then shows the
 * counter and the layer through that manager, and tests work on the layer it returns and on the
 * counter it stores.
 */
#pragma once

#include "src/core/mono_singleton.h"
#include "src/level/game_manager.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/coins/coin_panel.h"
#include "src/ui/coins/coin_tween_panel.h"
#include "src/ui/coins/register_coins_components.h"
#include "tests/support/ui_fixture.h"

namespace coins_test {

// An overlay "[UI]" canvas with the panel manager, and small templates for the counter, the flight
// layer (control point 300 above the centre) and its coins.
class CoinsFixture : public ui_test::UiFixture {
protected:
    CoinsFixture() : UiFixture(test_support::Content::Scratch) {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterCoinsComponents();
        // The icon is offset to (200, 800), so arriving at it can be told apart from staying at
        // the centre.
        WriteContent("templates/CoinPanel.json", R"({"name": "CoinPanel", "rectTransform": {},
            "components": [{"type": "CoinPanel"}],
            "children": [
                {"name": "CoinNumberBg", "rectTransform": {}, "components": [{"type": "Image"}], "children": [
                    {"name": "CoinIcon", "rectTransform": {"anchoredPosition": [200, 800]},
                     "components": [{"type": "Image"}]},
                    {"name": "CoinNumber", "rectTransform": {}, "components": [{"type": "Text"}]}]}]})");
        // Anchors from 0 to 1 with a zero sizeDelta stretch the layer over its whole parent.
        WriteContent("templates/CoinTweenPanel.json", R"({"name": "CoinTweenPanel",
            "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "CoinTweenPanel"}],
            "children": [
                {"name": "Coins", "rectTransform": {}},
                {"name": "BezierControlPoint", "rectTransform": {"anchoredPosition": [0, 300]}},
                {"name": "TempRect", "rectTransform": {}}]})");
        WriteContent("templates/CoinTween.json", R"({"name": "CoinTween", "rectTransform": {},
            "components": [{"type": "Image"}, {"type": "CoinTween"}]})");
        AddCanvas("[UI]").Object().AddComponent<VellFramework::UIManager>();
    }

    static VellFramework::UIManager& Manager() { return *VellFramework::UIManager::VInstance(); }
    static VellFramework::GameManager& Game() { return *VellFramework::GameManager::VInstance(); }

    // Shows the counter and the flight layer and lets the layer find the counter.
    VellFramework::CoinTweenPanel& ShowFlightLayer() {
        counter = Manager().ShowPanel<VellFramework::CoinPanel>();
        VellFramework::CoinTweenPanel* layer = Manager().ShowPanel<VellFramework::CoinTweenPanel>();
        // The counter is shown before this frame runs, so it exists when the layer looks for it.
        StepFrames(1);
        return *layer;
    }

    // Null until ShowFlightLayer has run.
    VellFramework::CoinPanel* counter = nullptr;
};

}  // namespace coins_test
