#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/audio_clip.h"
#include "engine/common/current_scope.h"

namespace engine {

// Names one playing of a clip on a device. Ids are unique across all devices, so stopping an id on a
// device that never started it is harmless; 0 names nothing.
using AudioVoiceId = std::uint64_t;

// One clip to play, at a volume of 0..1, once or over and over, at a playback rate (`pitch`: 2 plays it
// an octave higher and in half the time).
struct AudioPlay {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    float pitch = 1;
};

// Where sounds come out. Called from the main thread only; a device that mixes on a thread of its own
// keeps that to itself.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the clip and gives the id to stop it with; 0, and nothing started, without a clip.
    AudioVoiceId Play(AudioPlay play);
    // Ends the voice early; a voice that is over or unknown is ignored.
    virtual void Stop(AudioVoiceId voice) = 0;

    // The device sources play on; null when none is installed, and then nothing is heard.
    static AudioDevice* Current() { return current_; }
    static void SetCurrent(AudioDevice* device) { current_ = device; }

    // Installs a device as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<AudioDevice>;

protected:
    virtual void Start(AudioVoiceId voice, AudioPlay play) = 0;

private:
    static inline AudioVoiceId nextVoice_ = 1;
    static inline AudioDevice* current_ = nullptr;
};

}  // namespace engine
