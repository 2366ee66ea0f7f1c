/*
 * Gives gameplay tests a small world to run in: fresh singletons, registered components, a few
 * templates, a main camera and a current level. SetUp must run before anything else is used, since
 * the helpers work on the level and managers it prepares. A test then usually spawns a character,
 * queues input frame by frame, steps frames or game time, and reads the results from the character
 * and the shared money counter. Singletons outlive a single test, so SetUp starts by resetting
 * them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/templates/instantiate.h"
#include "engine/time/time.h"
#include "src/core/mono_singleton.h"
#include "src/gameplay/player_controller.h"
#include "src/gameplay/register_gameplay_components.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/pools/res_manager.h"
#include "tests/support/app_fixture.h"
#include "tests/support/panels/panel_stand_ins.h"

namespace gameplay_test {

// Must stay equal to objectHeight in the MoneyOnPeople template written in SetUp; the JSON repeats
// the number and does not read this constant.
inline constexpr float kBillHeight = 0.2f;
// Half the width of the lane: the controller's minX and maxX become -2 and 2, and steering stops
// the character 0.1 short of them, at 1.9.
inline constexpr float kMovingRange = 2.0f;

// A level root under which the character stands, a main camera, and tiny pooled templates.
class GameplayFixture : public test_support::AppFixture {
protected:
    GameplayFixture() : AppFixture(test_support::Content::Scratch) {}

    void SetUp() override {
        // Comes before the first VInstance call below. Without it the counter and current level of
        // an earlier test in the same process would carry over.
        VellFramework::MonoSingletonRegistry::ResetAll();
        // Templates name their components by type, so the types are registered before any template
        // is instantiated.
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameplayComponents();
        test_support::InstallPanelStandIns(
            Scene(), [this](const char* file, const char* text) { WriteContent(file, text); });
        WriteContent("templates/MoneyOnPeople.json", R"({ "name": "MoneyOnPeople", "components": [
            { "type": "MeshRenderer" },
            { "type": "PileUp_Money", "objectHeight": 0.2, "rotate": [0, 90, 0] } ] })");
        WriteContent("templates/CostMoney.json", R"({ "name": "CostMoney" })");
        WriteContent("templates/ShowMoneyText.json",
                     R"({ "name": "ShowMoneyText", "components": [ { "type": "TextMesh" } ] })");

        engine::SceneObject& camera = Scene().CreateObject("Main Camera");
        camera.GetTransform().SetPosition({0, 6, -8});
        camera.GetTransform().SetEulerAngles({30, 0, 0});
        camera.AddComponent<engine::Camera>().isMain = true;

        level = &Scene().CreateObject("Level").AddComponent<LevelBehaviour>();
        // Set directly, without loading a level. While a level is current, changing the counter
        // also adds or removes bills on the character; tests that want only the number to change
        // clear this for a moment.
        VellFramework::LevelManager::VInstance()->currentLevel = level;
    }

    // The character as a level template builds it: the model first, the camera markers, the stack
    // anchor and the money label. Fields are set before the controller's creation handler runs.
    PlayerController& SpawnPlayer(float labelHeight = 0.0f) {
        engine::SceneObject& player = Scene().CreateObject("Player", &level->GetTransform());
        player.SetActive(false);
        engine::Transform& root = player.GetTransform();
        // Has to be the first child created, because Model() finds it by index 0.
        auto& animator = Scene().CreateObject("Model", &root).AddComponent<engine::Animator>();
        for (const char* state : {"Idle", "Walk", "Dispirited", "Celebrate1", "Celebrate2", "Victory"}) {
            animator.AddState(state);
        }
        Scene().CreateObject("CameraPos", &root);
        Scene().CreateObject("CameraLookTo", &root);
        engine::SceneObject& anchor = Scene().CreateObject("StackAnchor", &root);
        anchor.GetTransform().SetLocalPosition({0, 1, -0.3f});
        engine::SceneObject& labelObject = Scene().CreateObject("CoinNumber", &root);
        // The label never sinks below this height. At the default of 0 the top bill decides where
        // it sits; a value such as 2.35 keeps it over the head until the stack grows taller.
        labelObject.GetTransform().SetLocalPosition({0, labelHeight, 0});
        auto& label = labelObject.AddComponent<engine::TextMesh>();

        auto& controller = player.AddComponent<PlayerController>();
        controller.movingRange = kMovingRange;
        controller.pileUpParent = &anchor.GetTransform();
        controller.coinNumber = &label;
        // The controller now looks up CameraPos and CameraLookTo by name and sets the label to $0,
        // so those children and the fields above must already be in place.
        player.SetActive(true);
        return controller;
    }

    engine::Transform& Model(const PlayerController& player) { return *player.GetTransform().GetChild(0); }
    engine::Animator& AnimatorOf(const PlayerController& player) {
        return *Model(player).Object().GetComponent<engine::Animator>();
    }

    static VellFramework::GameManager& Game() { return *VellFramework::GameManager::VInstance(); }
    static std::int32_t Counter() { return Game().coinNumber.Value(); }
    static void SetCounter(std::int32_t value) { Game().coinNumber.SetValue(value); }

    // The key is the template's file name without folder or extension, so "FacedDoor" loads
    // templates/FacedDoor.json. The copy is placed under the level.
    engine::SceneObject& Instantiate(const std::string& key) {
        const auto source = VellFramework::ResManager::VInstance()->Load<engine::Template>(key);
        EXPECT_TRUE(source) << key;
        engine::SceneObject* made = engine::Instantiate(*source, &level->GetTransform());
        EXPECT_TRUE(made) << key;
        return *made;
    }

    // Feeds `events` into the next frames: the first list goes to the next frame, and so on.
    void Script(const std::vector<std::vector<engine::InputEvent>>& frames) {
        auto script = std::make_unique<engine::ScriptedInput>();
        // With the frame count at 10, list 0 plays in frame 11 and list 1 in frame 12. An empty
        // list is a frame without events, which is how tests hold a finger still.
        const int first = engine::Time::FrameCount() + 1;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (const engine::InputEvent& event : frames[i]) {
                script->Add(first + static_cast<int>(i), event);
            }
        }
        // Each call installs a new source, but a finger pressed by an earlier script stays down,
        // so a later script can go on with the drag or release it.
        App().SetInputSource(std::move(script));
    }

    // Frames until `seconds` of game time have passed.
    void StepSeconds(float seconds) {
        // The small allowance absorbs rounding in the summed frame times. At 60 frames a second,
        // 0.1 seconds is 6 frames; without it, a clock reading a hair under the target would cost
        // a seventh.
        const float until = engine::Time::Now() + seconds - 1e-4f;
        while (engine::Time::Now() < until) {
            StepFrames(1);
        }
    }

    engine::Ref<LevelBehaviour> level;
};

}  // namespace gameplay_test
