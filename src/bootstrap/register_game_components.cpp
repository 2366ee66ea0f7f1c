/*
 * Fills the global component registry that templates are built from. The engine's families are
 * registered first, then the game's groups, each through a function of its own area. The types of
 * the bootstrap and analytics folders have no such function among those called here, so they are
 * registered one by one at the end.
 */
#include "src/bootstrap/register_game_components.h"

#include "engine/anim/register_anim_components.h"
#include "engine/audio/register_audio_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/register_ui_components.h"
#include "src/analytics/ga_initializer.h"
#include "src/bootstrap/data_manager.h"
#include "src/bootstrap/game_app.h"
#include "src/bootstrap/god_manager.h"
#include "src/feedback/register_feedback_components.h"
#include "src/gameplay/register_gameplay_components.h"
#include "src/level/register_level_components.h"
#include "src/tools/register_tools_components.h"
#include "src/ui/coins/register_coins_components.h"
#include "src/ui/confetti/register_confetti_components.h"
#include "src/ui/hole_mask/register_hole_mask_components.h"
#include "src/ui/hud/register_hud_components.h"
#include "src/ui/result/register_result_components.h"
#include "src/ui/switches/register_switches_components.h"
#include "src/ui/widgets/register_widgets_components.h"

void RegisterGameComponents() {
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    engine::RegisterUiComponents();
    RegisterFeedbackComponents();
    RegisterGameplayComponents();
    RegisterLevelComponents();
    RegisterSwitchesComponents();
    RegisterWidgetsComponents();
    RegisterHudComponents();
    RegisterResultComponents();
    RegisterCoinsComponents();
    RegisterHoleMaskComponents();
    RegisterConfettiComponents();
    RegisterToolsComponents();

    // The registry is one shared object, reached through Global(), so nothing has to be passed in
    // or returned.
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // The strings are independent of the C++ names: renaming the class or a member leaves the
    // registered name as it was. Only fields listed here are registered for the type, so a new
    // member of GameApp needs its own Field call.
    registry.Register<GameApp>("GameApp").Field("fdsa", &GameApp::fdsa).Field("temp", &GameApp::temp);
    // Registered under its bare name, without the namespace. GameApp also adds this component from
    // code, by type and not by name.
    registry.Register<VellFramework::GodManager>("GodManager");
    registry.Register<DataManager>("DataManager");
    registry.Register<GAInitializer>("GAInitializer");
}
