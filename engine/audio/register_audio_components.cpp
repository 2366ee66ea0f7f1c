/*
 * Binds the audio source's public settings to text keys in the global component registry; its
 * playing state is not registered.
 */
#include "engine/audio/register_audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/templates/component_registry.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Global()
        .Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop);
}

}  // namespace engine
