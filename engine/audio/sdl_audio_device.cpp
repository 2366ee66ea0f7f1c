#include "engine/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <fstream>
#include <string>
#include <utility>

#include "engine/audio/open_audio_device.h"

namespace engine {
namespace {

constexpr MixFormat kFormat{44100, 2};
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for effects, long enough not to starve

// Quits SDL once nothing of it is in use any more, leaving it running for a window that still is.
void QuitAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();
    }
}

// The system lists no sound card (or has no sound system at all).
bool NoSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return !cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
}

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the sound library prints a screenful of its own lines while SDL looks for a
// device; the reason SDL gives is all that is worth saying, and the caller says it.
void SilenceAlsaWithoutACard() {
    if (!NoSoundCard()) {
        return;
    }
    // Loaded as SDL loads it, so the setting applies to SDL's use of it; it stays loaded.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto* set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaMessage);
    }
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    SilenceAlsaWithoutACard();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto device = std::make_unique<SdlAudioDevice>(Token{}, kFormat);
    SDL_AudioSpec wanted{};
    wanted.freq = kFormat.sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(kFormat.channels);
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = device.get();
    // No changes allowed: SDL converts from this format to the hardware's itself.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (id == 0) {
        error = SDL_GetError();
        QuitAudio();
        return nullptr;
    }
    device->device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(Token, MixFormat format) : mixer_(format) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        // Returns once the callback has finished for good.
        SDL_CloseAudioDevice(device_);
        QuitAudio();
    }
}

void SdlAudioDevice::Start(AudioVoiceId voice, AudioPlay play) {
    const std::lock_guard lock(mutex_);
    mixer_.Start(voice, std::move(play));
}

void SdlAudioDevice::Stop(AudioVoiceId voice) {
    const std::lock_guard lock(mutex_);
    mixer_.Stop(voice);
}

std::size_t SdlAudioDevice::VoiceCount() const {
    const std::lock_guard lock(mutex_);
    return mixer_.VoiceCount();
}

void SdlAudioDevice::Fill(void* device, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<SdlAudioDevice*>(device);
    const std::lock_guard lock(self.mutex_);
    self.mixer_.Mix({reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2});
}

std::unique_ptr<AudioDevice> OpenAudioDevice(std::string& error) {
    return SdlAudioDevice::Open(error);
}

}  // namespace engine
