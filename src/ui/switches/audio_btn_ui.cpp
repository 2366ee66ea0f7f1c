/*
 * Flips the sound setting on a click and shows it with the marker child. The state lives in
 * AudioManager alone; the switch reads it back after each change.
 */
#include "src/ui/switches/audio_btn_ui.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/feedback/audio_manager.h"

using VellFramework::AudioManager;

void AudioBtnUI::Awake() {
    btn = Object().GetComponent<engine::Button>();
    btnImg = Object().GetComponent<engine::Image>();
    if (btn) {
        _clickListener = btn->onClick.AddListener([this] { OnClick(); });
    }
    // Shows the current setting at once, without waiting for a click.
    ChangeButton();
}

void AudioBtnUI::OnDestroy() {
    if (btn) {
        btn->onClick.RemoveListener(_clickListener);
    }
}

void AudioBtnUI::OnClick() {
    if (AudioManager* audio = AudioManager::VInstance()) {
        // Set before the cue plays, so the cue follows the new state.
        audio->SetSoundIsOn(!audio->soundIsOn());
        audio->Player("Button", 0);  // heard only when the click turned the sound on
    }
    ChangeButton();
}

void AudioBtnUI::ChangeButton() {
    const AudioManager* audio = AudioManager::VInstance();
    engine::Transform& self = GetTransform();
    // Without a manager or a child the marker is left as it is.
    if (audio && self.ChildCount() > 0) {
        self.GetChild(0)->Object().SetActive(!audio->soundIsOn());
    }
}
