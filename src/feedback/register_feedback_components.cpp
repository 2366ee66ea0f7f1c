/*
 * Registers AudioManager under its template name and exposes its clip list as a field templates
 * can fill.
 */
#include "src/feedback/register_feedback_components.h"

#include "engine/templates/component_registry.h"
#include "src/feedback/audio_manager.h"

void RegisterFeedbackComponents() {
    engine::ComponentRegistry::Global()
        .Register<VellFramework::AudioManager>("AudioManager")
        .Field("audioClips", &VellFramework::AudioManager::audioClips);
}
