#pragma once

#include <gtest/gtest.h>

#include "engine/anim/register_anim_components.h"
#include "engine/audio/register_audio_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/templates/component_registry.h"
#include "src/core/mono_singleton.h"
#include "src/gameplay/register_gameplay_components.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/register_level_components.h"
#include "src/level/room_controller.h"
#include "tests/support/app_fixture.h"
#include "tests/support/panels/panel_stand_ins.h"

namespace content_test {

// The switch and button widgets of the shipped panels; the panels themselves are stand-ins here.
class WidgetStandIn : public engine::Behaviour {};

// The game's own content with the managers the level flow needs and a main camera as the scene has it.
class ShippedContent : public test_support::AppFixture {
protected:
    ShippedContent() : AppFixture(test_support::Content::Shipped) {}

    void SetUp() override {
        VellFramework::MonoSingletonRegistry::ResetAll();
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterAudioComponents();
        RegisterGameplayComponents();
        RegisterLevelComponents();
        // The shipped panel templates are loaded, so the stand-ins' own templates are not needed.
        test_support::InstallPanelStandIns(Scene(), [](const char*, const char*) {});
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        for (const char* widget : {"AudioBtnUI", "VibratorBtnUI", "ShakeButton", "SafeAreaTop"}) {
            registry.Register<WidgetStandIn>(widget);
        }

        engine::SceneObject& camera = Scene().CreateObject("Main Camera");
        camera.GetTransform().SetPosition({0, 6, -8});
        camera.GetTransform().SetEulerAngles({30, 0, 0});
        camera.AddComponent<engine::Camera>().isMain = true;
        camera.AddComponent<engine::CameraFollow>().smoothing = 5;
    }

    void MakeManagers() {
        engine::SceneObject& levels = Scene().CreateObject("Levels");
        Scene().CreateObject("LevelManager").AddComponent<VellFramework::LevelManager>().levelParent =
            &levels.GetTransform();
        Scene().CreateObject("GameManager").AddComponent<VellFramework::GameManager>();
    }

    // Shows a level and lets its door controller hand out the items.
    LevelBehaviour& Show(int number) {
        Levels().ShowLevel(number);
        StepFrames(2);
        return *Levels().currentLevel;
    }

    static VellFramework::LevelManager& Levels() { return *VellFramework::LevelManager::VInstance(); }
    static RoomController& Room() { return *Levels().currentLevel->roomController; }
};

}  // namespace content_test
