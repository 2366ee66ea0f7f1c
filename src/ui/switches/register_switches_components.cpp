/*
 * Registers the three switches and ties their sprite members to the field names that templates
 * use, so the strings must stay in step with the template data.
 */
#include "src/ui/switches/register_switches_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/switches/audio_btn_ui.h"
#include "src/ui/switches/vibrator_btn_ui.h"

void RegisterSwitchesComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<AudioBtnUI>("AudioBtnUI")
        .Field("audioOnSprite", &AudioBtnUI::audioOnSprite)
        .Field("audioOffSprite", &AudioBtnUI::audioOffSprite);
    // Both vibration forms inherit their sprites from VibratorSwitchBase, yet each registers them
    // itself, since registration goes by concrete type.
    registry.Register<VibratorBtnUI>("VibratorBtnUI")
        .Field("vibratorOnSprite", &VibratorBtnUI::vibratorOnSprite)
        .Field("vibratorOffSprite", &VibratorBtnUI::vibratorOffSprite);
    registry.Register<VibratorSpriteBtnUI>("VibratorSpriteBtnUI")
        .Field("vibratorOnSprite", &VibratorSpriteBtnUI::vibratorOnSprite)
        .Field("vibratorOffSprite", &VibratorSpriteBtnUI::vibratorOffSprite);
}
