#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

// The system's sound output through SDL: stereo 16-bit at 44.1 kHz (SDL converts to what the hardware
// takes). SDL asks for sound on a thread of its own; the mixer is shared with it under a lock, so the
// game's side stays on the main thread. The SDL_AUDIODRIVER environment variable picks the driver
// ("dummy" or "disk" run without sound hardware).
class SdlAudioDevice final : public AudioDevice {
    struct Token {
        explicit Token() = default;
    };

public:
    // None, with SDL's reason in `error`, when no output can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);

    SdlAudioDevice(Token, MixFormat format);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Stop(AudioVoiceId voice) override;
    // Voices still sounding: a one-shot clip leaves once the output has taken all of it.
    std::size_t VoiceCount() const;

protected:
    void Start(AudioVoiceId voice, AudioPlay play) override;

private:
    static void Fill(void* device, std::uint8_t* stream, int bytes);

    mutable std::mutex mutex_;
    AudioMixer mixer_;
    std::uint32_t device_ = 0;
};

}  // namespace engine
