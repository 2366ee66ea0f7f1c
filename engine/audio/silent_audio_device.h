#pragma once

#include "engine/audio/audio_device.h"

namespace engine {

// No output at all: what a run without a window plays on.
class SilentAudioDevice final : public AudioDevice {
public:
    void Stop(AudioVoiceId) override {}

protected:
    void Start(AudioVoiceId, AudioPlay) override {}
};

}  // namespace engine
