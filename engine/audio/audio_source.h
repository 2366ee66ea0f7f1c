#pragma once

#include <memory>

#include "engine/assets/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

// Where a sound is played from: which clip, how loud, whether it repeats, and whether it is playing.
// Playback itself belongs to an audio output; this only keeps the state the output reads.
class AudioSource final : public Component {
public:
    AudioSource() : Component(DataOnly{}) {}

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;

    bool IsPlaying() const { return playing_; }
    // Without a clip there is nothing to play.
    void Play() { playing_ = clip != nullptr; }
    void Stop() { playing_ = false; }

private:
    bool playing_ = false;
};

}  // namespace engine
