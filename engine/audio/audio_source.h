#pragma once

#include <memory>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace engine {

// Where a sound is played from: which clip, how loud, whether it repeats, and whether it is playing.
// Play and Stop go to the current audio device; `IsPlaying` is the source's own state (played and not
// stopped since), the same on every device.
class AudioSource final : public Component {
public:
    AudioSource() : Component(DataOnly{}) {}
    // A source that goes away takes its sound with it.
    ~AudioSource() override { Stop(); }

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    float pitch = 1;  // playback rate: 2 is an octave up

    bool IsPlaying() const { return playing_; }
    // Starts the clip from its beginning, ending what this source played before. Without a clip there is
    // nothing to play.
    void Play();
    void Stop();

private:
    bool playing_ = false;
    AudioVoiceId voice_ = 0;
};

}  // namespace engine
