/*
 * Mixes the started voices into 16-bit output through a float buffer. Start fixes a voice's step
 * and appends it; Mix then zeroes sum_, lets MixVoice add the voices one after another, and
 * converts the total to integers. Clipping waits for that last step, so loud voices can still
 * cancel each other out. A voice keeps its position between calls, so consecutive buffers join up.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioMixer::AudioMixer(MixFormat format) : format_(format) {}

void AudioMixer::Start(AudioVoiceId voice, AudioPlay play) {
    // An empty clip has nothing to play, and looping it would never move on.
    if (!play.clip || play.clip->FrameCount() == 0) {
        return;
    }
    play.pitch = std::clamp(play.pitch, kLowestPitch, kHighestPitch);
    // A 22050 Hz clip at pitch 2 on a 44100 Hz output gives 0.5 * 2 = 1 clip frame per output
    // frame.
    const double step = static_cast<double>(play.clip->SampleRate()) / format_.sampleRate * play.pitch;
    play.volume = std::clamp(play.volume, 0.0f, 1.0f);
    voices_.push_back(Voice{voice, std::move(play), 0.0, step});
}

void AudioMixer::Stop(AudioVoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

float AudioMixer::Sample(const AudioClip& clip, std::size_t frame, int channel) {
    const std::vector<std::uint8_t>& pcm = clip.Pcm();
    if (clip.BitsPerSample() == 8) {
        const std::size_t at = frame * clip.Channels() + channel;
        return (static_cast<float>(pcm[at]) - 128.0f) / 128.0f;
    }
    const std::size_t at = (frame * clip.Channels() + channel) * 2;
    const auto value = static_cast<std::int16_t>(pcm[at] | pcm[at + 1] << 8);
    return static_cast<float>(value) / 32768.0f;
}

bool AudioMixer::MixVoice(Voice& voice, std::span<float> sum) const {
    const AudioClip& clip = *voice.play.clip;
    const std::size_t length = clip.FrameCount();
    const std::size_t frames = sum.size() / format_.channels;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // The end is noticed only when another frame is wanted, so a voice finishing exactly with
        // the buffer stays until the next Mix.
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.play.loop) {
                return false;
            }
            // Keeps the overshoot so the loop stays in time: with 100 frames, 101.5 becomes 1.5.
            // Start turns empty clips away, so the divisor is not 0.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const auto first = static_cast<std::size_t>(voice.position);
        const auto blend = static_cast<float>(voice.position - static_cast<double>(first));
        // The frame after the last is the first again when looping, and silence otherwise.
        const std::size_t next = first + 1 < length ? first + 1 : 0;
        const bool hasNext = first + 1 < length || voice.play.loop;
        for (int channel = 0; channel < format_.channels; ++channel) {
            // Mono goes to every channel; a clip with more channels than the output loses the rest.
            const int from = std::min(channel, clip.Channels() - 1);
            const float a = Sample(clip, first, from);
            const float b = hasNext ? Sample(clip, next, from) : 0.0f;
            sum[frame * format_.channels + channel] += (a + (b - a) * blend) * voice.play.volume;
        }
        voice.position += voice.step;
    }
    return true;
}

void AudioMixer::Mix(std::span<std::int16_t> out) {
    sum_.assign(out.size(), 0.0f);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (MixVoice(voices_[i], sum_)) {
            // Voices that go on move down over finished ones, in order.
            if (kept != i) {
                voices_[kept] = std::move(voices_[i]);
            }
            ++kept;
        }
    }
    voices_.resize(kept);
    // The upper limit lies just below 1 because 1.0 * 32768 would not fit in 16 bits; -1 gives
    // -32768.
    std::transform(sum_.begin(), sum_.end(), out.begin(), [](float value) {
        return static_cast<std::int16_t>(
            std::lround(std::clamp(value, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
    });
}

}  // namespace engine
