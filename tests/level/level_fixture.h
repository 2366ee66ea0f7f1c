/*
 * Sets up a small game that level tests can run from start to end. The constructor registers
 * component types and writes templates; a test may then store values or write templates of its
 * own, and MakeManagers or ShowFirstLevel brings the scene to life from them. The accessors go
 * through the manager singletons and the level on show, so they need those calls first.
 */
#pragma once

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "src/core/mono_singleton.h"
#include "src/gameplay/player_controller.h"
#include "src/gameplay/register_gameplay_components.h"
#include "src/level/game_manager.h"
#include "src/level/level_manager.h"
#include "src/level/register_level_components.h"
#include "src/level/room_controller.h"
#include "tests/support/app_fixture.h"
#include "tests/support/panels/panel_stand_ins.h"

namespace level_test {

// A scene with the level manager, the game manager and three small levels, each with a room controller
// and a character that carries bills. Room 1 holds, cheapest first: Lamp 50, Rug 80 (rival of Mat),
// Mat 90, Sofa 100 (replaces Placeholder), Wall1 200.
class LevelFlow : public test_support::AppFixture {
protected:
    LevelFlow() : AppFixture(test_support::Content::Scratch) {
        // Singletons outlive a single test, so they are cleared before this test makes its own
        // managers.
        VellFramework::MonoSingletonRegistry::ResetAll();
        // Templates name their components by type, so the types must be registered before a
        // template is instantiated.
        RegisterGameplayComponents();
        RegisterLevelComponents();
        test_support::InstallPanelStandIns(
            Scene(), [this](const char* file, const char* text) { WriteContent(file, text); });
        for (int level = 1; level <= 3; ++level) {
            WriteLevel("Level" + std::to_string(level));
        }
        // The refs tie items by name: Rug and Mat point at each other, so owning either one
        // removes the other. A test that wants another room writes the same path again before the
        // level is shown.
        WriteContent("templates/Room1.json", R"({"name": "Room1", "children": [
            {"name": "Lamp", "components": [{"type": "Furniture", "price": 50}]},
            {"name": "Rug", "components": [{"type": "Furniture", "price": 80, "connectFurniture": {"ref": "Mat"}}]},
            {"name": "Mat", "components": [{"type": "Furniture", "price": 90, "connectFurniture": {"ref": "Rug"}}]},
            {"name": "Sofa", "components": [{"type": "Furniture", "price": 100,
                                              "destroyIfHave": {"ref": "Placeholder"}}]},
            {"name": "Placeholder"},
            {"name": "Wall1", "components": [{"type": "Furniture", "price": 200}]}]})");
        WriteContent(
            "templates/MoneyOnPeople.json",
            R"({"name": "MoneyOnPeople", "components": [{"type": "PileUp_Money", "objectHeight": 0.1}]})");
        // Plain objects are enough here, since tests find a burst by its name. A test that looks
        // at particles writes a template with the component.
        WriteContent("templates/CostMoney.json", R"({"name": "CostMoney"})");
        WriteContent("templates/MagicPillarBlastBlue.json", R"({"name": "MagicPillarBlastBlue"})");
    }

    // After the constructor, so that a test can seed the store first.
    void MakeManagers() {
        // Made first, because the level manager needs its transform as the parent for the levels
        // it shows.
        engine::SceneObject& levels = Scene().CreateObject("Levels");
        Scene().CreateObject("LevelManager").AddComponent<VellFramework::LevelManager>().levelParent =
            &levels.GetTransform();
        Scene().CreateObject("GameManager").AddComponent<VellFramework::GameManager>();
    }

    // Makes the managers, shows the saved level and lets its character start.
    void ShowFirstLevel() {
        MakeManagers();
        // -1 asks for the saved level number instead of a given one.
        Levels().ShowLevel(-1);
        StepFrames(2);
    }

    VellFramework::LevelManager& Levels() { return *VellFramework::LevelManager::VInstance(); }
    VellFramework::GameManager& Game() { return *VellFramework::GameManager::VInstance(); }
    // Looked up through the current level on each call, so it follows a change of level. A
    // reference kept across ShowLevel would still point into the level that was left. The same
    // holds for Player.
    RoomController& Room() { return *Levels().currentLevel->roomController; }
    PlayerController& Player() { return *Levels().currentLevel->GetComponentInChildren<PlayerController>(); }
    engine::SceneObject* RoomItem(const std::string& name) {
        // The path starts at the room controller and runs through the room's own object, as in
        // Room1/Lamp. The result is null once an item has been removed.
        engine::Transform* found = Room().GetTransform().Find(Room().roomName + "/" + name);
        return found ? &found->Object() : nullptr;
    }
    std::size_t Bills() { return Player().pileUpObjs.size(); }

    void WriteLevel(const std::string& name) {
        // The object gets the same name as its file, which lets a test tell from the name which
        // template is on show. The pile reference is a path inside the level.
        WriteContent("templates/" + name + ".json", R"({"name": ")" + name + R"(",
            "components": [{"type": "LevelBehaviour"}],
            "children": [
                {"name": "Room", "components": [{"type": "RoomController"}]},
                {"name": "Player", "components": [{"type": "PlayerController", "pileUpParent": {"ref": "Player/Pile"}}],
                 "children": [{"name": "Model"}, {"name": "Pile"}]}]})");
    }
};

}  // namespace level_test
