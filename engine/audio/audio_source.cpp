/*
 * Keeps at most one voice per source: Play stops the old one first, and voice_ holds the new id
 * until Stop zeroes it.
 */
#include "engine/audio/audio_source.h"

namespace engine {

void AudioSource::Play() {
    Stop();
    playing_ = clip != nullptr;
    if (AudioDevice* device = AudioDevice::Current(); device && clip) {
        voice_ = device->Play(AudioPlay{clip, volume, loop, pitch});
    }
}

void AudioSource::Stop() {
    playing_ = false;
    if (voice_ == 0) {
        return;
    }
    if (AudioDevice* device = AudioDevice::Current()) {
        device->Stop(voice_);
    }
    voice_ = 0;
}

}  // namespace engine
