/*
 * Builds the scene that the result panel tests share, from templates written into scratch content.
 * The constructor registers the component types, writes the templates, makes the panel manager and
 * the level manager, and then shows a level, in that order, because each step relies on the ones
 * before. The helpers below read the outcome back: which level is on show, how many showings there
 * were, and where a widget lies on the screen.
 */
#pragma once

#include <string>

#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "src/core/mono_singleton.h"
#include "src/level/level_manager.h"
#include "src/level/register_level_components.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/hole_mask/register_hole_mask_components.h"
#include "src/ui/result/register_result_components.h"
#include "src/ui/widgets/register_widgets_components.h"
#include "tests/support/panels/panel_stand_ins.h"
#include "tests/support/ui_fixture.h"

namespace result_test {

// The "[UI]" canvas with the panel manager, a counting stand-in for the HUD, small victory and fail
// panels, and a level manager with three one-object levels; level 1 is on show.
class ResultFlow : public ui_test::UiFixture {
protected:
    ResultFlow() : UiFixture(test_support::Content::Scratch) {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterLevelComponents();
        RegisterWidgetsComponents();
        RegisterResultComponents();
        RegisterHoleMaskComponents();
        engine::ComponentRegistry::Global().Register<test_support::HudStandIn>("GamePanel");
        WriteContent("templates/GamePanel.json",
                     R"({"name": "GamePanel", "rectTransform": {}, "components": [{"type": "GamePanel"}]})");
        // Writes Level1 to Level3, each a single object with a LevelBehaviour. The object's name
        // equals the template's, which is what LevelOnShow reports.
        for (int level = 1; level <= 3; ++level) {
            const std::string name = "Level" + std::to_string(level);
            WriteContent("templates/" + name + ".json",
                         R"({"name": ")" + name + R"(", "components": [{"type": "LevelBehaviour"}]})");
        }
        // Background and root stretch over the whole canvas: anchors at opposite corners and no
        // size difference. The button hangs by its top edge from an anchor on the canvas's lower
        // edge, so at y = 215 with a height of 100 it covers 115 to 215 units above that edge. The
        // banner hangs from the upper edge in the same way. The banner's raycastTarget is off so
        // that it does not take pointer hits.
        WriteContent("templates/VictoryPanel.json", R"({"name": "VictoryPanel",
            "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "VictoryPanel"}],
            "children": [
                {"name": "PanelBG", "components": [{"type": "Image", "color": "#000000CC"}],
                 "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"name": "VictoryBanner", "components": [{"type": "Image", "raycastTarget": false}],
                 "rectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                   "sizeDelta": [600, 200]}},
                {"name": "ContinueButton",
                 "components": [{"type": "Image"}, {"type": "Button"}, {"type": "ShakeButton"}],
                 "rectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
                                   "anchoredPosition": [0, 215], "sizeDelta": [300, 100]}},
                {"name": "Award", "rectTransform": {},
                 "children": [{"name": "Coin", "rectTransform": {},
                     "children": [{"name": "CoinNumber", "rectTransform": {},
                                   "components": [{"type": "Text", "text": "+100"}]}]}]}]})");
        // The iris between levels: a ring wider than the canvas, open.
        WriteContent("templates/HoleMask.json", R"({"name": "HoleMask",
            "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "HoleMaskPanel"}],
            "children": [{"name": "HoleMask", "rectTransform": {"sizeDelta": [3200, 3200]},
                          "components": [{"type": "CircleImage", "fill": false, "thickness": 0}]}]})");
        // Banner and button sit 200 units above and below their anchors. With heights of 200 and
        // 100 they cover 100 to 300 and -250 to -150, so they do not overlap and a tap on the
        // button's centre misses the banner.
        WriteContent("templates/FailPanel.json", R"({"name": "FailPanel",
            "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "FailPanel"}],
            "children": [
                {"name": "PanelBG", "components": [{"type": "Image", "color": "#000000"}],
                 "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"name": "FailBanner", "components": [{"type": "Image", "raycastTarget": false}],
                 "rectTransform": {"anchoredPosition": [0, 200], "sizeDelta": [600, 200]}},
                {"name": "RestartButton", "components": [{"type": "Image"}, {"type": "Button"}],
                 "rectTransform": {"anchoredPosition": [0, -200], "sizeDelta": [300, 100]}}]})");
        // Has to exist before the first level is shown, because each showing refreshes the HUD,
        // which is a panel of this manager.
        ui = &AddCanvas("[UI]").Object().AddComponent<VellFramework::UIManager>();
        engine::SceneObject& levels = Scene().CreateObject("Levels");
        // The parent is set before ShowLevel, so that the level has a place to go when it is made.
        Scene().CreateObject("LevelManager").AddComponent<VellFramework::LevelManager>().levelParent =
            &levels.GetTransform();
        // With the fresh level manager this puts level 1 on show; the frame after it lets the new
        // objects settle before a test starts.
        Levels().ShowLevel(-1);
        StepFrames(1);
    }

    // Dereferences the singleton without a check, so it is meant for use once the constructor has
    // made the level manager.
    VellFramework::LevelManager& Levels() { return *VellFramework::LevelManager::VInstance(); }
    std::string LevelOnShow() {
        // Gives "none" when there is no current level, so a failed comparison prints a readable
        // word instead of crashing.
        return Levels().currentLevel ? Levels().currentLevel->Object().Name() : "none";
    }
    // How many times a level has been shown (each showing refreshes the HUD's progress).
    int LevelsShown() {
        // Stays null if the HUD was not made, and the count is then 0. The constructor's own
        // showing is counted too, so tests compare against a value taken earlier.
        test_support::HudStandIn* hud = nullptr;
        return ui->GetPanel(hud) ? hud->progressShown : 0;
    }

    // The cast is unchecked: the component has to sit on an object whose transform is a
    // RectTransform.
    static engine::RectTransform& RectOf(const engine::Component& component) {
        return static_cast<engine::RectTransform&>(component.GetTransform());
    }
    // Height relative to the widget's anchors, in canvas units, unlike Centre, which works in
    // screen coordinates.
    static float Y(const engine::Component& component) { return RectOf(component).AnchoredPosition().y; }
    // The middle of a widget on the screen.
    static engine::Vector2 Centre(const engine::Component& component) {
        // Corners 0 and 2 are diagonally opposite, so their mean is the middle whatever the pivot
        // is. Corners (390, 710) and (690, 810), for example, give (540, 760).
        const auto corners = RectOf(component).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    // Belongs to the canvas object in the scene; the fixture just points to it.
    VellFramework::UIManager* ui = nullptr;
};

}  // namespace result_test
