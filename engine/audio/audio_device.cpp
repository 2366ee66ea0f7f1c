/*
 * Takes voice ids from one counter shared by all devices before handing the clip to Start.
 */
#include "engine/audio/audio_device.h"

#include <utility>

namespace engine {

AudioVoiceId AudioDevice::Play(AudioPlay play) {
    if (!play.clip) {
        return 0;
    }
    const AudioVoiceId voice = nextVoice_++;
    Start(voice, std::move(play));
    return voice;
}

}  // namespace engine
