#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

// Sound in a browser page through Web Audio: the page asks the mixer every few milliseconds for the
// stretch that keeps about 0.1 s of sound queued on the audio context, and plays it. Browsers let a page
// make sound only after the player has touched it, so the context starts at the first touch, click or
// key; until then the mixer still runs, unheard, so that sounds end on time. While the page is hidden the
// context is suspended: nothing is heard and nothing is mixed, as the game does not run either.
class WebAudioDevice final : public AudioDevice {
    struct Token {
        explicit Token() = default;
    };

public:
    // None, with the reason in `error`, when the browser has no Web Audio.
    static std::unique_ptr<WebAudioDevice> Open(std::string& error);

    explicit WebAudioDevice(Token);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    void Stop(AudioVoiceId voice) override;
    std::size_t VoiceCount() const { return mixer_.VoiceCount(); }

    // The next `frames` frames of sound, interleaved; valid until the next call. What the page calls.
    const std::int16_t* Mix(int frames);

protected:
    void Start(AudioVoiceId voice, AudioPlay play) override;

private:
    AudioMixer mixer_;
    std::vector<std::int16_t> samples_;
    bool open_ = false;
};

}  // namespace engine
