#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

// The output's shape: frames per second and interleaved channels of signed 16-bit samples.
struct MixFormat {
    int sampleRate = 44100;
    int channels = 2;
};

// Plays any number of clips at once into one output stream. Clips are converted on the fly: 8- or
// 16-bit samples to the output's, their rate (times the play's pitch, kept within two octaves either
// way) by linear interpolation, mono to every channel. The sum is
// clipped to the sample range rather than wrapped. Not thread-safe: a device mixing on another thread
// guards it.
class AudioMixer {
public:
    static constexpr float kLowestPitch = 0.25f;
    static constexpr float kHighestPitch = 4.0f;

    explicit AudioMixer(MixFormat format);

    const MixFormat& Format() const { return format_; }

    void Start(AudioVoiceId voice, AudioPlay play);
    void Stop(AudioVoiceId voice);
    // Voices started and neither stopped nor played to their end.
    std::size_t VoiceCount() const { return voices_.size(); }

    // Fills `out` (whole frames) with the next stretch of sound; voices that come to their end go.
    void Mix(std::span<std::int16_t> out);

private:
    struct Voice {
        AudioVoiceId id;
        AudioPlay play;
        double position;  // in the clip's frames
        double step;      // clip frames per output frame
    };

    // One channel of the clip at its frame `frame`, as -1..1.
    static float Sample(const AudioClip& clip, std::size_t frame, int channel);
    // Adds the voice into `sum`; false once it has played to its end.
    bool MixVoice(Voice& voice, std::span<float> sum) const;

    MixFormat format_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;
};

}  // namespace engine
